// SPDX-License-Identifier: GPL-3.0-or-later
#include "AzPackage.h"

#include "InputError.h"
#include "InputFile.h"
#include "Tag.h"
#include "lookup/Cp1251.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace dict {

namespace {

// Loads a folder of OpenCorpora data: the metadata, the prefixes, endings and tags, the paradigms
// built on them, and the graph of words. The order matters, since the metadata gives the lengths
// that the later tables are checked against, and the paradigms are parsed with the sizes of the
// three lists before them. Ordinal forms that share a paradigm with another word are then split
// off into paradigms of their own. The graph keeps the numbers of the data, so forEachWord
// translates them into the new ones as it visits each form.
QJsonArray readArray(const QString& path) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(readInput(path), &error);
    if (error.error != QJsonParseError::NoError)
        throw InputError(path, 0,
                         QStringLiteral("malformed JSON at byte %1: %2")
                             .arg(error.offset)
                             .arg(error.errorString()));
    if (!doc.isArray())
        throw InputError(path, 0, QStringLiteral("not a JSON array"));
    return doc.array();
}

// A list of strings, each of which Windows-1251 can write.
std::vector<std::string> cp1251Strings(const QJsonArray& array, const QString& path) {
    std::vector<std::string> out;
    out.reserve(size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isString())
            throw InputError(path, 0, QStringLiteral("item %1 is not a string").arg(i));
        const QString s = array[i].toString();
        std::string bytes = cp1251::encode(s);
        // A letter that the code page lacks does not survive the way there and back, so comparing
        // with the original text finds it.
        if (cp1251::decode(bytes) != s)
            throw InputError(
                path, 0,
                QStringLiteral("item %1 (\"%2\") has a letter outside Windows-1251").arg(i).arg(s));
        out.push_back(std::move(bytes));
    }
    return out;
}

} // namespace

AzPackage AzPackage::read(const QString& folder) {
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir())
        throw InputError(folder, 0, QStringLiteral("no such folder"));
    AzPackage p;

    const QString metaFile = dir.filePath(QStringLiteral("meta.json"));
    QJsonObject meta;
    // The file is a list of pairs rather than an object. An item that is no array turns into an
    // empty one and fails the size test; for a repeated key the last value stays.
    for (const QJsonValue& pair : readArray(metaFile)) {
        const QJsonArray kv = pair.toArray();
        if (kv.size() != 2 || !kv[0].isString())
            throw InputError(metaFile, 0, QStringLiteral("an item is not a [key, value] pair"));
        meta.insert(kv[0].toString(), kv[1]);
    }
    // A missing key gives an undefined value, which is not a string either, so it fails in the
    // same way as a value of the wrong type.
    const auto text = [&](const char* key) {
        const QJsonValue v = meta.value(QLatin1String(key));
        if (!v.isString())
            throw InputError(metaFile, 0, QStringLiteral("no text \"%1\"").arg(QLatin1String(key)));
        return v.toString();
    };
    const auto number = [&](const char* key) {
        const QJsonValue v = meta.value(QLatin1String(key));
        // The range is checked before the conversion, because a negative or huge double has no
        // valid size_t value. The upper bound also fits the int that the number of lexemes is
        // stored in.
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1e9)
            throw InputError(metaFile, 0,
                             QStringLiteral("no count \"%1\"").arg(QLatin1String(key)));
        return size_t(v.toDouble());
    };
    // Tested before the other values are read, so data in another format is reported as that and
    // not as a missing key.
    if (text("format_version") != QStringLiteral("2.4"))
        throw InputError(metaFile, 0,
                         QStringLiteral("format %1, not 2.4").arg(text("format_version")));
    p.version_ = QStringLiteral("OpenCorpora %1, revision %2")
                     .arg(text("source_version"), text("source_revision"));
    p.lexemes_ = int(number("source_lexemes_count"));
    p.wordCount_ = number("words_dawg_length");
    // A missing or wrongly typed step gives an empty object or array, so a fault anywhere along
    // the path ends in the one test below.
    const QJsonArray prefixes = meta.value(QStringLiteral("compile_options"))
                                    .toObject()
                                    .value(QStringLiteral("paradigm_prefixes"))
                                    .toArray();
    if (prefixes.isEmpty())
        throw InputError(metaFile, 0, QStringLiteral("no compile_options.paradigm_prefixes"));
    p.prefixes_ = cp1251Strings(prefixes, metaFile);

    const QString suffixFile = dir.filePath(QStringLiteral("suffixes.json"));
    p.endings_ = cp1251Strings(readArray(suffixFile), suffixFile);
    if (p.endings_.size() != number("suffixes_length"))
        throw InputError(suffixFile, 0,
                         QStringLiteral("%1 endings, meta.json says %2")
                             .arg(p.endings_.size())
                             .arg(number("suffixes_length")));

    const QString tagFile = dir.filePath(QStringLiteral("gramtab-opencorpora-int.json"));
    // Tags stay QStrings and need not fit Windows-1251, unlike the prefixes and endings.
    const QJsonArray tags = readArray(tagFile);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (!tags[i].isString())
            throw InputError(tagFile, 0, QStringLiteral("item %1 is not a string").arg(i));
        p.tags_ << tags[i].toString();
    }
    if (size_t(p.tags_.size()) != number("gramtab_length"))
        throw InputError(tagFile, 0,
                         QStringLiteral("%1 tags, meta.json says %2")
                             .arg(p.tags_.size())
                             .arg(number("gramtab_length")));

    const QString paradigmFile = dir.filePath(QStringLiteral("paradigms.array"));
    p.paradigms_ = ParadigmTable::parse(readInput(paradigmFile), paradigmFile, p.endings_.size(),
                                        size_t(p.tags_.size()), p.prefixes_.size());
    if (p.paradigms_.size() != number("paradigms_length"))
        throw InputError(paradigmFile, 0,
                         QStringLiteral("%1 paradigms, meta.json says %2")
                             .arg(p.paradigms_.size())
                             .arg(number("paradigms_length")));

    // Has to come after the count check above: splitting adds paradigms, and the table would no
    // longer have the length that meta.json gives.
    p.splitOrdinals();

    p.wordsFile_ = dir.filePath(QStringLiteral("words.dawg"));
    p.words_ = WordsDawg::parse(readInput(p.wordsFile_), p.wordsFile_);
    return p;
}

void AzPackage::splitOrdinals() {
    // Parsed once for each tag, as the loops below look tags up by number for each form of each
    // paradigm.
    std::vector<Tag> tags;
    tags.reserve(size_t(tags_.size()));
    for (const QString& t : tags_)
        tags.emplace_back(t);
    const ParadigmTable& data = paradigms_;
    // Each item is a paradigm of the data with the numbers of the forms taken from it, in their
    // new order. groups gets one item for each paradigm in turn, so those keep their numbers.
    std::vector<std::pair<size_t, std::vector<size_t>>> groups;
    std::vector<std::pair<size_t, std::vector<size_t>>> ordinals;
    for (size_t p = 0; p < data.size(); ++p) {
        std::vector<size_t> own, ordinal;
        // Form 0 decides what the paradigm is, so a paradigm must have at least one form.
        const Tag& first = tags[data.tag(p, 0)];
        const bool isOrdinal = first.has("Anum");
        std::optional<size_t> lemma;
        for (size_t f = 0; f < data.forms(p); ++f) {
            const Tag& t = tags[data.tag(p, f)];
            // The superlatives of a cardinal's paradigm are its ordinal's (первейший).
            const bool ordinalForm = t.has("Anum") || (t.has("Supr") && !first.has("Supr"));
            // A paradigm that starts as an ordinal keeps all its forms; in the others just the
            // forms that look ordinal are set aside.
            if (isOrdinal || !ordinalForm) {
                own.push_back(f);
                continue;
            }
            // Superlatives alone never supply a lemma. Those of an ordinary adjective are set
            // aside too, but with no ordinal lemma among them they go back below.
            if (!lemma && t.pos() == u"ADJF" && t.has("masc") && t.has("sing") && t.has("nomn") &&
                !t.has("Supr"))
                lemma = ordinal.size();
            ordinal.push_back(f);
        }
        if (lemma) {
            // Brings the lemma to the front and keeps the others in order: forms 4, 5, 6, 7 with
            // the lemma at index 2 become 6, 4, 5, 7.
            std::rotate(ordinal.begin(), ordinal.begin() + long(*lemma),
                        ordinal.begin() + long(*lemma) + 1);
            ordinals.emplace_back(p, std::move(ordinal));
        } else {
            // No lemma to name them by: they stay where the data has them.
            own.insert(own.end(), ordinal.begin(), ordinal.end());
            // Puts the forms back in the order of the data, so such a paradigm comes out
            // unchanged.
            std::sort(own.begin(), own.end());
        }
        groups.emplace_back(p, std::move(own));
    }
    // Numbers of paradigms are 16 bits wide in the data and in the form index.
    if (ordinals.empty() || groups.size() + ordinals.size() > 0xFFFF)
        return;
    // Running totals that give each form of the data a slot: paradigms of 3, 5 and 2 forms start
    // at 0, 3 and 8, with 10 at the end, so form 1 of paradigm 1 has slot 4. When the function
    // returns before this, moved_ stays empty and forEachWord passes the numbers through.
    formStart_.assign(data.size() + 1, 0);
    for (size_t p = 0; p < data.size(); ++p)
        formStart_[p + 1] = formStart_[p] + uint32_t(data.forms(p));
    moved_.assign(formStart_.back(), {0, 0});
    // Writes into the slot of the old place the new paradigm and the new position there.
    const auto place = [&](size_t into, const std::pair<size_t, std::vector<size_t>>& g) {
        for (size_t i = 0; i < g.second.size(); ++i)
            moved_[formStart_[g.first] + g.second[i]] = {uint16_t(into), uint16_t(i)};
    };
    for (size_t p = 0; p < groups.size(); ++p)
        place(p, groups[p]);
    // The new paradigms are numbered after the existing ones: with 100 of those, the first split
    // one is 100. The insertion below must keep this same order, or the numbers would point at the
    // wrong paradigms.
    for (size_t i = 0; i < ordinals.size(); ++i)
        place(groups.size() + i, ordinals[i]);
    groups.insert(groups.end(), ordinals.begin(), ordinals.end());
    // data refers to paradigms_ itself, so whatever needs the old table has to be worked out
    // before this assignment.
    paradigms_ = data.regrouped(groups);
}

void AzPackage::forEachWord(const std::function<void(std::string_view form, uint16_t paradigm,
                                                     uint16_t number)>& visit) const {
    words_.forEach(
        [&](std::string_view form, uint16_t p, uint16_t n) {
            // A form past its paradigm is the caller's to report, as the data gives it.
            if (moved_.empty() || size_t(p) + 1 >= formStart_.size() ||
                formStart_[p] + n >= formStart_[p + 1]) {
                // Taken when nothing was split, when the paradigm is past the table, or when the
                // form is past its paradigm. With starts 0, 3, 8, form 5 of paradigm 1 gives 3 + 5
                // = 8, the start of the next one; without the test it would be given that
                // paradigm's first form.
                visit(form, p, n);
                return;
            }
            const auto [into, number] = moved_[formStart_[p] + n];
            visit(form, into, number);
        },
        wordCount_);
}

} // namespace dict
