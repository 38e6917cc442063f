// SPDX-License-Identifier: GPL-3.0-or-later
#include "AzFixture.h"

#include "lookup/Cp1251.h"
#include "lexicon/StoredBlob.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <dawgdic/dawg-builder.h>

#include <algorithm>
#include <map>

namespace {

// A prefix is stored as its place in this list, and the text of meta.json in write() repeats the
// list; the two must keep the same entries in the same order.
const QStringList kPrefixes{QString(), QStringLiteral("по"), QStringLiteral("наи")};

void save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Packs n, from 0 to 16383, into two bytes of seven bits, high part first. The lowest bit of each
// is set, so no byte is zero, which dawgdic keeps for the end of a key. For 200: 200 >> 7 is 1,
// giving 3, and 200 & 127 is 72, giving 145.
std::string number(int n) {
    return {char(((n >> 7) << 1) | 1), char(((n & 127) << 1) | 1)};
}

} // namespace

// The numbers lie in three runs of k: endings, tags, prefixes. With two forms, the second has its
// ending at 1, its tag at 3 and its prefix at 5.
int AzFixture::paradigm(const std::vector<Form>& forms) {
    std::vector<int> items(3 * forms.size());
    for (size_t i = 0; i < forms.size(); ++i) {
        const QString ending = QString::fromUtf8(forms[i].ending);
        // Endings are shared by all paradigms and only appended, so numbers already stored in
        // earlier paradigms stay right.
        if (!endings_.contains(ending))
            endings_ << ending;
        const QString tag = QString::fromUtf8(forms[i].tag);
        if (!tags_.contains(tag))
            tags_ << tag;
        items[i] = int(endings_.indexOf(ending));
        items[forms.size() + i] = int(tags_.indexOf(tag));
        // The prefix must be one of kPrefixes, as indexOf gives -1 for any other.
        items[2 * forms.size() + i] = int(kPrefixes.indexOf(QString::fromUtf8(forms[i].prefix)));
    }
    paradigms_.push_back(items);
    // Kept in step with paradigms_, so one number finds a paradigm in both. The forms hold bare
    // pointers, so their strings must outlive the fixture, as literals do.
    forms_.push_back(forms);
    return int(paradigms_.size() - 1);
}

// Here p must be a number that paradigm() has returned; the place of a form in its paradigm
// becomes its form number.
void AzFixture::lexeme(const char* stem, int p) {
    const std::vector<Form>& forms = forms_[size_t(p)];
    for (size_t i = 0; i < forms.size(); ++i)
        keys_.push_back({std::string(forms[i].prefix) + stem + forms[i].ending, p, int(i)});
}

QByteArray AzFixture::wordsDawg(const std::vector<Key>& keys) {
    std::vector<std::string> raw;
    for (const Key& k : keys)
        raw.push_back(cp1251::encode(QString::fromUtf8(k.form)) + '\x01' + number(k.paradigm) +
                      number(k.number));
    // The builder needs keys in rising byte order, and the sort must follow the encoding: ё comes
    // after я in UTF-8 but before а in CP1251.
    std::sort(raw.begin(), raw.end());
    // Two lexemes may give the same form, paradigm and form number, and such a key is to go in
    // once.
    raw.erase(std::unique(raw.begin(), raw.end()), raw.end());
    dawgdic::DawgBuilder builder;
    for (const std::string& k : raw)
        builder.Insert(k.data(), dawgdic::SizeType(k.size()), 0);
    // words.dawg is the dictionary followed by its guide, as dawgdic writes them.
    const lexicon::stored_blob::DawgBytes dawg =
        lexicon::stored_blob::finishDawg(builder, "words.dawg: the DAWG cannot be built");
    const std::string bytes = dawg.dawg + dawg.guide;
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void AzFixture::write(const QString& folder) const {
    QDir().mkpath(folder);
    const QDir dir(folder);
    QByteArray paradigms;
    // Sixteen bits, low byte first: 300 is written as 2C 01.
    const auto put = [&](int v) {
        paradigms.append(char(v & 0xFF));
        paradigms.append(char((v >> 8) & 0xFF));
    };
    put(int(paradigms_.size()));
    for (const std::vector<int>& p : paradigms_) {
        // The length is the count of numbers, three for each form, not the count of forms.
        put(int(p.size()));
        for (const int v : p)
            put(v);
    }
    save(dir.filePath(QStringLiteral("paradigms.array")), paradigms);
    save(dir.filePath(QStringLiteral("suffixes.json")),
         QJsonDocument(QJsonArray::fromStringList(endings_)).toJson());
    save(dir.filePath(QStringLiteral("gramtab-opencorpora-int.json")),
         QJsonDocument(QJsonArray::fromStringList(tags_)).toJson());
    save(dir.filePath(QStringLiteral("words.dawg")), wordsDawg(keys_));
    // Counts keys as wordsDawg() does after dropping duplicates, so that the length in meta.json
    // agrees with words.dawg.
    std::map<std::string, int> distinct;
    for (const Key& k : keys_)
        distinct[k.form + '/' + std::to_string(k.paradigm) + '/' + std::to_string(k.number)];
    const QString meta = QStringLiteral(R"([["language_code", "ru"], ["format_version", "2.4"],
 ["source", "opencorpora.org"], ["source_version", "0.92"], ["source_revision", "394551"],
 ["source_lexemes_count", 9], ["gramtab_length", %1], ["paradigms_length", %2],
 ["suffixes_length", %3], ["words_dawg_length", %4],
 ["compile_options", {"paradigm_prefixes": ["", "по", "наи"]}]])")
                             .arg(tags_.size())
                             .arg(paradigms_.size())
                             .arg(endings_.size())
                             .arg(distinct.size());
    save(dir.filePath(QStringLiteral("meta.json")), meta.toUtf8());
}
