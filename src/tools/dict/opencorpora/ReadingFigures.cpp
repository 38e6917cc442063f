// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingFigures.h"

#include "AzPackage.h"
#include "FormIndexWriter.h"
#include "FrequencyTable.h"
#include "InputError.h"
#include "InputFile.h"
#include "Tag.h"
#include "lookup/Cp1251.h"

#include <QHash>

#include <cmath>
#include <map>

namespace dict {

using form_index::WordClass;

// Turns what the package and the frequency lists know of words into the figures the form index
// ranks readings by. The two classOf functions map a lemma's tag and a list's part of speech to
// the same WordClass, so a figure filed under a class can be matched with the class of a paradigm.
// addReadingFigures first sets the class of each paradigm, then adds the frequencies of lemmas and
// forms, and last, if a corpus file is given, the share of each label among a form's readings.
// Keys are bytes whose leading marks and separators must agree with FormIndexFormat.h.
WordClass classOf(const Tag& lemma) {
    const QString& pos = lemma.pos();
    if (pos == u"NOUN")
        return WordClass::Noun;
    if (pos == u"INFN" || pos == u"VERB" || pos == u"PRTF" || pos == u"PRTS" || pos == u"GRND")
        return WordClass::Verb;
    // These three tags cover what the lists split into adjpron, ord and adj, so the grammemes
    // decide. Apro is asked first: a lemma with both Apro and Anum counts as a pronoun-adjective.
    if (pos == u"ADJF" || pos == u"ADJS" || pos == u"COMP") {
        if (lemma.has("Apro"))
            return WordClass::PronounAdjective;
        if (lemma.has("Anum"))
            return WordClass::Ordinal;
        return WordClass::Adjective;
    }
    if (pos == u"ADVB")
        return WordClass::Adverb;
    if (pos == u"NPRO")
        return WordClass::Pronoun;
    if (pos == u"NUMR")
        return WordClass::Cardinal;
    if (pos == u"PREP")
        return WordClass::Preposition;
    if (pos == u"CONJ" || pos == u"PRCL" || pos == u"INTJ" || pos == u"PRED")
        return WordClass::Other;
    return WordClass::Unknown;
}

// The match is exact, case included. A name outside the table gives Unknown, and addReadingFigures
// then leaves the lemma out.
WordClass classOf(std::string_view listPos) {
    static const std::map<std::string_view, WordClass> names = {
        {"noun", WordClass::Noun},
        {"verb", WordClass::Verb},
        {"adj", WordClass::Adjective},
        {"adv", WordClass::Adverb},
        {"adjpron", WordClass::PronounAdjective},
        {"pron", WordClass::Pronoun},
        {"card", WordClass::Cardinal},
        {"ord", WordClass::Ordinal},
        {"prep", WordClass::Preposition},
        {"misc", WordClass::Other},
    };
    const auto it = names.find(listPos);
    return it == names.end() ? WordClass::Unknown : it->second;
}

namespace {

// A figure in hundredths, at least 1: a listed word is never as rare as an unlisted one.
quint32 hundredths(double ipm) {
    // The floor applies after rounding: 3.27 gives 327, while 0.004 gives 0.4, rounds to 0 and is
    // raised to 1.
    return quint32(std::max(1.0, std::round(ipm * 100)));
}

} // namespace

void addReadingFigures(FormIndexWriter& index, const AzPackage& package,
                       const std::vector<std::uint16_t>& labelOf, const FrequencyTable& frequency,
                       const QString& corpusFile) {
    const ParadigmTable& paradigms = package.paradigms();
    std::vector<unsigned char> classes(paradigms.size());
    for (size_t p = 0; p < paradigms.size(); ++p)
        classes[p] = static_cast<unsigned char>(classOf(Tag(package.tags()[paradigms.tag(p, 0)])));
    index.setClasses(std::move(classes));

    for (const FrequencyTable::Lemma& l : frequency.lemmas()) {
        const WordClass kind = classOf(l.pos);
        const std::string key = cp1251::encode(QString::fromStdString(l.lemma));
        if (kind == WordClass::Unknown || key.find('?') != std::string::npos)
            continue;
        // The class ends the key, so a noun and a verb spelt alike keep separate figures. Two
        // entries with the same lemma and class share a key, and addFigure keeps the larger.
        std::string k(1, form_index::kLemmaFrequency);
        k += key;
        k.push_back(form_index::kSeparator);
        k.push_back(static_cast<char>(kind));
        index.addFigure(std::move(k), hundredths(l.ipm));
    }
    for (const FrequencyTable::Form& f : frequency.forms()) {
        const std::string key = cp1251::encode(QString::fromStdString(f.form));
        if (key.find('?') != std::string::npos)
            continue;
        index.addFigure(form_index::kFormFrequency + key, hundredths(f.ipm));
    }

    // The corpus names readings by their tags; the index knows them by their labels, which a
    // few tags share: those shares add up.
    if (corpusFile.isEmpty())
        return;
    // The position of a tag in package.tags() is also its index in labelOf, so the two must have
    // the same order and length.
    QHash<QString, int> tagIds;
    for (int t = 0; t < package.tags().size(); ++t)
        tagIds.insert(package.tags()[t], t);
    const WordsDawg corpus = WordsDawg::parse(readInput(corpusFile), corpusFile);
    // Shares are summed here before they reach the index, because addFigure keeps the largest
    // value for a key and would lose the sum.
    std::map<std::string, quint32> shares;
    corpus.forEachKey(
        [&](std::string_view key, int value) {
            const size_t colon = key.find(':');
            if (colon == std::string_view::npos || colon == 0 || value < 0 || value > 1000000)
                throw InputError(corpusFile, 0,
                                 QStringLiteral("damaged key: not \"form:tag\" with a share"));
            const QString tag =
                QString::fromLatin1(key.data() + colon + 1, qsizetype(key.size() - colon - 1));
            const auto it = tagIds.constFind(tag);
            if (it == tagIds.cend())
                return; // a reading of a tag the paradigms never use
            std::string k(key.substr(0, colon));
            k.push_back(form_index::kSeparator);
            form_index::appendLabelId(k, labelOf[size_t(it.value())]);
            shares[k] += quint32(value);
        },
        1 << 22);
    // Sums may pass one million: 600000 and 500000 under one label make 1100000, stored as
    // 1000000.
    for (auto& [key, share] : shares)
        index.addFigure(key, std::min<quint32>(share, 1000000));
}

} // namespace dict
