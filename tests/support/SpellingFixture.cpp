// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellingFixture.h"

#include "FormIndexWriter.h"
#include "StoreWriter.h"
#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace {

struct Lexeme {
    const char* lemma; // as the form index spells it
    const char* headword;
    // A form's position here is also its number within the paradigm, by which the index refers to
    // it.
    std::vector<std::pair<const char*, const char*>> forms; // the lemma's first
};

const std::vector<Lexeme>& lexemes() {
    static const std::vector<Lexeme> all = {
        {"писать",
         "писать",
         {{"писать", "инф."},
          {"пишу", "наст. 1 л. ед."},
          {"пишущего", "прич. действ. наст., род. ед."}}},
        {"собака", "собака", {{"собака", "сущ., им. ед."}, {"собаки", "сущ., род. ед."}}},
        {"ёж", "ёж", {{"ёж", "сущ., им. ед."}, {"ежа", "сущ., род. ед."}}},
        {"точный", "точный", {{"точный", "прил., им. ед. м. р."}, {"точно", "кр. прил. ср. ед."}}},
        {"москва", "Москва", {{"москва", "сущ., им. ед."}, {"москвы", "сущ., род. ед."}}},
        {"летать", "летать", {{"летать", "инф."}, {"летаю", "наст. 1 л. ед."}}},
        {"я", "я", {{"я", "мест., им. ед."}, {"мне", "мест., дат. ед."}}},
        // An abbreviation, as the data has many: "п" for плата.
        {"плата", "плата", {{"плата", "сущ., им. ед."}, {"п", "сущ., им. ед., сокр."}}},
    };
    return all;
}

// The index is keyed by CP1251 bytes, while the literals here are UTF-8.
std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

} // namespace

// This list and lexemes() differ on purpose of coverage: "книга" is a headword without forms, and
// "летать" has forms but no headword.
std::vector<QString> SpellingFixture::headwords() {
    std::vector<QString> out;
    for (const char* h :
         {"Москва", "Мневники", "ежевика", "ёж", "книга", "корова", "молоко", "писать", "плата",
          "при", "с", "сабля", "собака", "точность", "точный", "я"})
        out.push_back(QString::fromUtf8(h));
    return out;
}

QByteArray SpellingFixture::formIndexBlob() {
    FormIndexWriter w;
    // Readings are gathered by form before any is written, so a form shared by several lexemes
    // would be added once with all its readings.
    std::map<std::string, std::vector<std::pair<quint32, quint16>>> forms;
    for (const Lexeme& l : lexemes()) {
        // One paradigm a lexeme, with an empty stem: its endings are the whole forms.
        std::vector<FormIndexWriter::Form> paradigm;
        for (const auto& [form, label] : l.forms)
            paradigm.push_back({w.affix(cp(form)), w.label(QString::fromUtf8(label)), w.affix("")});
        const quint32 id = w.addParadigm(paradigm);
        // The pair names a paradigm and a place in it: "п" gets the id of "плата" and 1. The order
        // must therefore match the one in which the paradigm was filled.
        for (std::size_t i = 0; i < l.forms.size(); ++i)
            forms[cp(l.forms[i].first)].emplace_back(id, quint16(i));
        // Making one side a std::string compares the letters, not the pointers. Only "москва"
        // differs from its headword, "Москва", and needs a spelling.
        if (std::string(l.lemma) != l.headword)
            w.addSpelling(cp(l.lemma), id, QString::fromUtf8(l.headword));
    }
    for (auto& [form, readings] : forms)
        w.addForm(form, readings);
    return w.finish();
}

// path_ is built from dir_, so dir_ has to be declared before it in the class.
SpellingFixture::SpellingFixture() : path_(dir_.filePath(QStringLiteral("spelling.sqlite"))) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    std::map<std::string, std::vector<QString>> byVolume;
    // The volume is chosen by the lowercase CP1251 form, but the headword is kept as written. A
    // word with no home volume is left out.
    for (const QString& h : headwords())
        if (const auto v = HomeVolume(cp1251::lowercase(cp1251::encode(h))))
            byVolume[std::string(*v)].push_back(h);
    StoreWriter writer(path_);
    // Every volume is begun, even one without words, for which the lookup in byVolume makes an
    // empty list.
    for (const std::string_view name : kVolumeNames) {
        writer.beginVolume(QString::fromLatin1(name.data(), qsizetype(name.size())));
        auto words = byVolume[std::string(name)];
        // QString compares code units, not the Russian alphabet: "ё" (U+0451) sorts after "я"
        // (U+044F).
        std::sort(words.begin(), words.end());
        for (const QString& h : words)
            writer.insert(h, h + QStringLiteral(" …"));
    }
    // The form index goes in through the same writer before the commit, beside the volumes.
    FormIndexWriter::store(writer, formIndexBlob());
    writer.commit();
}
