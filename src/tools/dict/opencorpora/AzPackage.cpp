// SPDX-License-Identifier: GPL-3.0-or-later
#include "AzPackage.h"

#include "InputError.h"
#include "InputFile.h"
#include "lookup/Cp1251.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dict {

namespace {

// Loads a dictionary package folder into an AzPackage. read takes meta.json first, because its
// counts check the lists that follow, then the endings, the tags, the paradigms and the words.
// JSON files come in through readArray, and cp1251Strings turns prefixes and endings into
// single-byte strings; the binary files go to the parsers of ParadigmTable and WordsDawg. The
// paradigm parser is given the sizes of the three lists, so they must be complete before it runs.
// A failed check throws an InputError, so no half-filled package is returned.
QJsonArray readArray(const QString& path) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(readInput(path), &error);
    // Checked before the array test, since a failed parse gives a null document and would be
    // reported as "not a JSON array" without its position.
    if (error.error != QJsonParseError::NoError)
        throw InputError(path, 0,
                         QStringLiteral("malformed JSON at byte %1: %2")
                             .arg(error.offset)
                             .arg(error.errorString()));
    // For a document that holds an object, array() gives an empty array, so without this check the
    // file would pass as an empty list.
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
        // Encoding and decoding must give back the same text; otherwise a letter was changed on
        // the way and the stored string would be a different word part.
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
    // Tested first so that a wrong path is reported as such and not as a fault of meta.json.
    if (!QFileInfo(folder).isDir())
        throw InputError(folder, 0, QStringLiteral("no such folder"));
    AzPackage p;

    const QString metaFile = dir.filePath(QStringLiteral("meta.json"));
    QJsonObject meta;
    for (const QJsonValue& pair : readArray(metaFile)) {
        // toArray gives an empty array for anything that is not one, so the size check refuses
        // such items too. A pair looks like ["format_version", "2.4"].
        const QJsonArray kv = pair.toArray();
        if (kv.size() != 2 || !kv[0].isString())
            throw InputError(metaFile, 0, QStringLiteral("an item is not a [key, value] pair"));
        // When a key is repeated, the last pair wins.
        meta.insert(kv[0].toString(), kv[1]);
    }
    const auto text = [&](const char* key) {
        const QJsonValue v = meta.value(QLatin1String(key));
        // A missing key gives an undefined value, which is no string, so it fails in the same way
        // as a value of the wrong type.
        if (!v.isString())
            throw InputError(metaFile, 0, QStringLiteral("no text \"%1\"").arg(QLatin1String(key)));
        return v.toString();
    };
    const auto number = [&](const char* key) {
        const QJsonValue v = meta.value(QLatin1String(key));
        // JSON numbers arrive as doubles, so the range is checked before the conversion. The upper
        // bound also lets the result fit an int, which the lexeme count below needs. A fraction is
        // cut off: 2.7 becomes 2.
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1e9)
            throw InputError(metaFile, 0,
                             QStringLiteral("no count \"%1\"").arg(QLatin1String(key)));
        return size_t(v.toDouble());
    };
    // The version is compared as text, so "2.40" would be refused too.
    if (text("format_version") != QStringLiteral("2.4"))
        throw InputError(metaFile, 0,
                         QStringLiteral("format %1, not 2.4").arg(text("format_version")));
    p.version_ = QStringLiteral("OpenCorpora %1, revision %2")
                     .arg(text("source_version"), text("source_revision"));
    p.lexemes_ = int(number("source_lexemes_count"));
    p.wordCount_ = number("words_dawg_length");
    // A missing or wrongly typed step in this chain gives an empty object or array, so the one
    // check below covers them all.
    const QJsonArray prefixes = meta.value(QStringLiteral("compile_options"))
                                    .toObject()
                                    .value(QStringLiteral("paradigm_prefixes"))
                                    .toArray();
    if (prefixes.isEmpty())
        throw InputError(metaFile, 0, QStringLiteral("no compile_options.paradigm_prefixes"));
    p.prefixes_ = cp1251Strings(prefixes, metaFile);

    const QString suffixFile = dir.filePath(QStringLiteral("suffixes.json"));
    p.endings_ = cp1251Strings(readArray(suffixFile), suffixFile);
    // A count that differs from meta.json stops the read here, before the number of endings is
    // passed on to the paradigm parser.
    if (p.endings_.size() != number("suffixes_length"))
        throw InputError(suffixFile, 0,
                         QStringLiteral("%1 endings, meta.json says %2")
                             .arg(p.endings_.size())
                             .arg(number("suffixes_length")));

    const QString tagFile = dir.filePath(QStringLiteral("gramtab-opencorpora-int.json"));
    const QJsonArray tags = readArray(tagFile);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (!tags[i].isString())
            throw InputError(tagFile, 0, QStringLiteral("item %1 is not a string").arg(i));
        // Tags stay QStrings and skip the Windows-1251 check that the endings go through.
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

    // The path is stored in the package and also names the file in the parser's errors.
    p.wordsFile_ = dir.filePath(QStringLiteral("words.dawg"));
    p.words_ = WordsDawg::parse(readInput(p.wordsFile_), p.wordsFile_);
    return p;
}

} // namespace dict
