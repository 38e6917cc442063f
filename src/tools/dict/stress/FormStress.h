// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FormTags.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace stress {

class SecondTable;
class StressTable;

// The stress of the forms of the OpenCorpora package: the stress table asked with the tags of
// the package's gramtab, read once each.
class FormStress {
public:
    // `tags`: the package's gramtab, the tag of each form by its number. `second`, where
    // given, is asked for a form the table knows no stress for; it outlives this.
    FormStress(const StressTable& table, const QStringList& tags,
               const SecondTable* second = nullptr);

    // The spellings of `text`, a form with tag number `tag` of the lexeme whose lemma is
    // `lemma`, each with its stress mark (StressTable::spellings()), corrected by class where
    // the table is wrong for a whole class of forms or lacks them:
    //   - a perfective verb with вы-: вы- stressed in every form (вы́шел, вы́дала);
    //   - the past feminine of гнать's prefixed verbs: on its ending (погнала́);
    //   - the oblique forms of a collective numeral in -еро: on the ending (четверы́х);
    //   - a comparative with по- (Cmp2): the comparative's own stress (пода́льше);
    //   - an instrumental in -ою: its twin in -ой's stress (мно́ю, тобо́ю);
    //   - the plural of a noun in -анин, -янин: its nominative's stress (гра́жданам);
    //   - an imperfective verb in -ирать: on the а of -ира- (озира́ться);
    //   - a few forms set right by hand (должна́, зерка́л);
    // and, for a form the table knows no stress for, the second table's (полчаса́). A form
    // with ё is returned as it is: ё is its stress.
    QStringList spellings(const QString& text, int tag, const QString& lemma) const;

private:
    // The table's spellings, corrected by class.
    QStringList corrected(const QString& text, int tag, const QString& lemma) const;

    const StressTable& table_;
    const SecondTable* second_;
    std::vector<FormTags> tags_;
    std::vector<QStringList> grammemes_; // each tag's, as the gramtab writes them
};

} // namespace stress
