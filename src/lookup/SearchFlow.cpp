// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/SearchFlow.h"

#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"
#include "lookup/Collation.h"
#include "lookup/DictionaryTable.h"
#include "text/Normalization.h"

namespace lookup {

// Carries a typed text to the table: each change of the box runs EFamChange(), which hands any
// text but an empty one to lookUp(). That composes the text, asks route() for the volume, switches
// the table if needed and has Locate() move the current row.
void TextSearchBox::setText(const QString& text) {
    // Stored before the flow runs, because EFamChange() reads it back through text().
    text_ = text;
    search_flow::EFamChange(*this, table_);
}

namespace search_flow {

Route route(const QString& text) {
    const std::string lowered = cp1251::lowercase(cp1251::encode(text));
    if (lowered.empty())
        return {};
    const auto volume = ChooseVolume(lowered);
    // A text without a volume of its own still looks, in whichever volume is open.
    return {true,
            volume ? QString::fromLatin1(volume->data(), qsizetype(volume->size())) : QString()};
}

QString composed(const QString& text) {
    const std::u16string spelt = normalization::asSpelt(collation::units(text));
    if (spelt.size() == std::size_t(text.size()) &&
        std::u16string_view(spelt) == collation::units(text))
        return text;
    // Not QString::fromUtf16(), which would take a leading U+FEFF for a byte order mark.
    return QString(reinterpret_cast<const QChar*>(spelt.data()), qsizetype(spelt.size()));
}

bool lookUp(DictionaryTable& table, const QString& typed) {
    const QString text = composed(typed);
    const Route where = route(text);
    if (!where.looks)
        return false;
    // SwitchVolume() closes and reopens the table, so it is spared while further letters stay
    // within the same volume.
    if (!where.volume.isEmpty() && table.TableName() != where.volume)
        table.SwitchVolume(where.volume);
    // The text as typed, neither lowercased nor trimmed: the look-up ignores case itself.
    return table.Locate(QStringLiteral("ogl"), text, CaseInsensitive | PartialKey);
}

void EFamChange(const SearchBox& box, DictionaryTable& table) {
    const QString text = box.text();
    if (text.isEmpty())
        return;
    lookUp(table, text);
}

void EFamKeyDown(SearchBox& box, int key) {
    if (key == kEnterKey)
        box.clear();
}

void DBGridEh1CellClick(SearchBox& box) {
    box.clear();
}

} // namespace search_flow
} // namespace lookup
