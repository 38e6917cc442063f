// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/SearchFlow.h"

#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"
#include "lookup/DictionaryTable.h"

namespace lookup {

void TextSearchBox::setText(const QString& text) {
    text_ = text;
    search_flow::EFamChange(*this, table_);
}

namespace search_flow {

Route route(const QString& text) {
    const std::string lowered = cp1251::lowercase(cp1251::encode(text));
    if (lowered.empty())
        return {};
    const auto volume = ChooseVolume(lowered);
    return {true,
            volume ? QString::fromLatin1(volume->data(), qsizetype(volume->size())) : QString()};
}

QString composed(const QString& text) {
    // Characters below U+0300 and the letters of the Russian alphabet are composed already and
    // compose with nothing before them: the common text skips Unicode's tables.
    bool plain = true;
    for (const QChar c : text)
        plain = plain && (c.unicode() < 0x0300 || (c.unicode() >= 0x0400 && c.unicode() <= 0x045F));
    if (plain)
        return text;
    // Composed first, so that the mark after a decomposed ё ("е" U+0308 U+0301) follows the
    // letter. No Russian vowel composes with the acute, so the mark stays a character of its
    // own there, while a Latin "a" with it becomes "á" and is kept.
    QString out = text.normalized(QString::NormalizationForm_C);
    static const QString vowels = QStringLiteral("аеёиоуыэюяАЕЁИОУЫЭЮЯ");
    qsizetype kept = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == QChar(0x0301) && kept > 0 && vowels.contains(out[kept - 1]))
            continue;
        out[kept++] = out[i];
    }
    out.truncate(kept);
    return out;
}

bool lookUp(DictionaryTable& table, const QString& typed) {
    const QString text = composed(typed);
    const Route where = route(text);
    if (!where.looks)
        return false;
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
