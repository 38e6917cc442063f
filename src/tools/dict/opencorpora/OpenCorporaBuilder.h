// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CapitalSpellings.h"
#include "EntryLayout.h"
#include "ShortFormList.h"
#include "store/ChooseVolume.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class StoreWriter;

namespace stress {
class FormStress;
class SecondTable;
class StressTable;
} // namespace stress

namespace dict {

class AzPackage;
class FrequencyTable;

struct OpenCorporaSummary {
    std::array<int, kVolumeNames.size()> rows{}; // per volume, in the order of kVolumeNames
    int lexemes = 0;
    int records = 0;     // headwords of the data (homonyms share one)
    int plainRows = 0;   // rows spelled with е for a headword with ё
    long long forms = 0; // keys of words.dawg: (form, paradigm, number)
    long long indexForms = 0;
    long long indexBytes = 0;
    std::vector<QString> unrouted; // headwords no typed text reaches, in the table unrouted

    int totalRows() const;
};

// Turns the lexemes of the OpenCorpora package into headwords with entry texts, placed in the
// volumes the routing rule names for them, and the index of every word form.
class OpenCorporaBuilder {
public:
    // Reads every form of the package; throws InputError when a form does not fit its paradigm.
    // The form index gets the figures of how likely each reading is from `frequency` and from
    // the tagged corpus' figures in `corpusFile` (the package's p_t_given_w.intdawg), where
    // given. The lexemes of one spelling go in the order of `frequency` too (HomonymOrder; an
    // empty table keeps the data's order), and abbreviations take the capitals that `capitals`
    // gives them. With a stress table, which must outlive the builder, the entries mark the
    // stress of their headwords and forms; `second`, as long-lived, gives the stress of forms
    // the table lacks. `shortForms`, where given (as long-lived), attests the short forms and
    // comparatives of adjectives: an adjective it knows, of which it attests none, shows none
    // (зарубежный: no зарубежен, позарубежнее); any other, all the data gives.
    OpenCorporaBuilder(const AzPackage& package, const FrequencyTable& frequency,
                       const QString& corpusFile = QString(), CapitalSpellings capitals = {},
                       const stress::StressTable* stress = nullptr,
                       const stress::SecondTable* second = nullptr,
                       const ShortFormList* shortForms = nullptr);
    ~OpenCorporaBuilder();

    // The entry text of a headword, as write() stores it; empty when it is none.
    QString entryText(const QString& headword) const;

    // Writes all volumes, empty ones included, in the order of kVolumeNames with their rows in
    // the order of the word list, then the headwords no volume can hold (kUnroutedTable), then
    // the form index. Calls `volumeWritten` after each volume.
    OpenCorporaSummary write(StoreWriter& writer,
                             const std::function<void(size_t volume)>& volumeWritten = {});

private:
    struct Lexeme {
        std::string stem;
        uint16_t paradigm;
    };
    struct Record {
        QString headword;
        std::vector<uint32_t> lexemes; // of the headword itself, the commonest first
        std::vector<uint32_t> yoWords; // records with ё that this е-spelling stands for
        std::vector<uint32_t> twins;   // records spelled the same but for е/ё
    };

    // The headword of a lemma of the data (lowercase), with the capitals its tag asks for:
    // proper nouns begin with a capital; abbreviations are written as the word list of
    // `capitals_` writes them (ДНК, ГОСТ), or, for those of names it does not know, in capitals.
    QString spell(const QString& lemma, const Tag& tag) const;
    std::vector<EntryLayout::Form> forms(uint32_t lexeme) const;
    // Whether the short forms and comparatives among `forms` (an adjective's, its lemma first)
    // are the data's alone: the list knows the adjective and attests none of them.
    bool unattested(const std::vector<EntryLayout::Form>& forms) const;
    QString lexemeBlock(uint32_t lexeme) const;
    QString recordText(uint32_t record) const;
    void orderHomonyms(const FrequencyTable& frequencies);
    void joinAspects();

    const AzPackage& package_;
    EntryLayout layout_;
    std::unique_ptr<stress::FormStress> stress_;
    CapitalSpellings capitals_;
    std::vector<Lexeme> lexemes_;
    std::vector<Record> records_;
    QSet<quint32> wrongForms_;         // paradigm << 16 | form number
    QHash<uint32_t, uint32_t> aspect_; // a verb's lexeme -> that of its other aspect, shown in it
    // The verbs in common use (those the lemma list counts), whose entries decline their
    // participles in full; the others name each participle's full form only, which keeps the
    // file within its size (every participle declined would add some 30 MB).
    std::vector<bool> declined_;
    const ShortFormList* shortForms_ = nullptr;
    QByteArray index_;
    long long forms_ = 0;
    long long indexForms_ = 0;
};

} // namespace dict
