// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dict {

// How common lemmas and word forms of modern Russian are, in instances per million words: the
// tables of data/frequency (lemmas.tsv.gz: "lemma TAB pos TAB ipm"; forms.tsv.gz: "form TAB
// ipm"; see SOURCE.md there). The lists write ё as е, and so are they asked.
class FrequencyTable {
public:
    // No figures: every word is unlisted.
    FrequencyTable() = default;
    // Reads both tables in `folder`. Throws InputError naming the file for one that is missing,
    // not gzip or cut short, and the line for one that is not of its form.
    static FrequencyTable read(const QString& folder);

    struct Lemma {
        std::string lemma; // UTF-8, lowercase, е for ё
        std::string pos;   // noun, verb, adj, adv, adjpron, pron, card, ord, prep, misc
        double ipm = 0;
    };
    struct Form {
        std::string form;
        double ipm = 0;
    };
    const std::vector<Lemma>& lemmas() const { return lemmas_; }
    const std::vector<Form>& forms() const { return forms_; }

    // The figure of a lemma with its part of speech, and of a form (UTF-8, any case, ё or е);
    // 0 for one the lists do not have.
    double lemma(std::string_view lemma, std::string_view pos) const;
    double form(std::string_view form) const;

    bool empty() const { return lemmas_.empty() && forms_.empty(); }

private:
    std::vector<Lemma> lemmas_;
    std::vector<Form> forms_;
    std::unordered_map<std::string, double> lemmaIpm_; // "lemma\tpos"
    std::unordered_map<std::string, double> formIpm_;
};

// A word as the lists write it: lowercase, е for ё (UTF-8).
std::string listSpelling(std::string_view word);

} // namespace dict
