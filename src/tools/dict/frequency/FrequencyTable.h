// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace dict {

// The frequency lists of modern Russian as the project keeps them (data/frequency/, see
// SOURCE.md there): lemmas.tsv.gz ("lemma TAB part of speech TAB ipm") and forms.tsv.gz
// ("word form TAB ipm"), gzip files of UTF-8 lines, figures in instances per million words.
// The lists write е for ё, so every look-up compares ё as е; they are lowercase, and so is
// every look-up.
class FrequencyTable {
public:
    // The parts of speech of the lemma list.
    static constexpr const char* kPartsOfSpeech[] = {"noun", "verb", "adj", "adv",  "adjpron",
                                                     "pron", "card", "ord", "prep", "misc"};

    struct Lemma {
        QString lemma;
        QString pos; // one of kPartsOfSpeech
        double ipm;
    };
    struct Form {
        QString form;
        double ipm;
    };

    // An empty table: every figure is 0.
    FrequencyTable() = default;

    // Reads lemmas.tsv.gz and forms.tsv.gz from `folder`. Throws InputError naming the file
    // (and line) for a file that is missing, no gzip or cut short, a line without its fields,
    // a part of speech the list does not use, or a figure that is no positive number.
    static FrequencyTable read(const QString& folder);
    // The same over the bytes of the two files, reported under their names.
    static FrequencyTable parse(const QString& lemmasFile, const QByteArray& lemmasGz,
                                const QString& formsFile, const QByteArray& formsGz);

    // How often the lemma occurs with this part of speech (one of kPartsOfSpeech); 0 when the
    // list does not have it.
    double lemma(const QString& lemma, const char* pos) const;
    // How often the word form occurs; 0 when the list does not have it.
    double form(const QString& form) const;

    // Every line of each list, in the order of its file.
    const std::vector<Lemma>& lemmas() const { return lemmas_; }
    const std::vector<Form>& forms() const { return forms_; }

    // The text as the lists write it: lowercase, е for ё.
    static QString listSpelling(const QString& text);

private:
    std::vector<Lemma> lemmas_;
    std::vector<Form> forms_;
    QHash<QString, double> lemmaIpm_; // "lemma TAB pos"
    QHash<QString, double> formIpm_;
};

} // namespace dict
