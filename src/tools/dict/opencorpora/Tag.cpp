// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tag.h"

#include <QStringList>

#include <array>

namespace dict {

namespace {

// Every grammeme of the OpenCorpora tag set that the package uses.
constexpr std::array<std::string_view, 100> kGrammemes = {
    "NOUN", "ADJF", "ADJS", "COMP", "VERB", "INFN", "PRTF", "PRTS", "GRND", "NUMR", "ADVB", "NPRO",
    "PRED", "PREP", "CONJ", "PRCL", "INTJ", "anim", "inan", "ANim", "masc", "femn", "neut", "Ms-f",
    "GNdr", "sing", "plur", "Sgtm", "Pltm", "Fixd", "nomn", "gent", "datv", "accs", "ablt", "loct",
    "voct", "gen1", "gen2", "acc2", "loc1", "loc2", "Abbr", "Name", "Surn", "Patr", "Geox", "Orgn",
    "Trad", "Subx", "Supr", "Qual", "Apro", "Anum", "Poss", "V-ey", "V-oy", "Cmp2", "V-ej", "perf",
    "impf", "tran", "intr", "Impe", "Impx", "Mult", "Refl", "1per", "2per", "3per", "pres", "past",
    "futr", "indc", "impr", "incl", "excl", "actv", "pssv", "Infr", "Slng", "Arch", "Litr", "Erro",
    "Dist", "Ques", "Dmns", "Prnt", "V-be", "V-en", "V-ie", "V-bi", "Fimp", "Prdx", "Coun", "Coll",
    "V-sh", "Af-p", "Inmx", "Vpre",
};

} // namespace

// The id is the position in kGrammemes and also the bit number in all_ and form_, so the table may
// not outgrow kMaxGrammemes. The comparison is exact: "anim" and "ANim" are two grammemes.
int Tag::id(std::string_view grammeme) {
    for (size_t i = 0; i < kGrammemes.size(); ++i)
        if (kGrammemes[i] == grammeme)
            return int(i);
    return -1;
}

// Only the first space divides the text. "NOUN,inan,femn sing,gent" gives pos_ "NOUN", five bits
// in all_ and two in form_; without a space form_ stays empty.
Tag::Tag(const QString& text) {
    const qsizetype space = text.indexOf(u' ');
    const QString lexeme = space < 0 ? text : text.left(space);
    const QString form = space < 0 ? QString() : text.mid(space + 1);
    const QStringList lexemeParts = lexeme.split(u',', Qt::SkipEmptyParts);
    // The part of speech is kept as text before any lookup, so pos() returns it even when id()
    // does not know it.
    if (!lexemeParts.isEmpty())
        pos_ = lexemeParts.front();
    for (const QString& g : lexemeParts)
        if (const int i = id(g.toStdString()); i >= 0)
            all_.set(size_t(i));
    for (const QString& g : form.split(u',', Qt::SkipEmptyParts))
        if (const int i = id(g.toStdString()); i >= 0) {
            // A grammeme of the form goes into both sets, because has() answers for the whole tag.
            all_.set(size_t(i));
            form_.set(size_t(i));
        }
}

bool Tag::has(std::string_view grammeme) const {
    const int i = id(grammeme);
    // The sign test must come first: -1 turned into a size_t would make test() throw.
    return i >= 0 && all_.test(size_t(i));
}

bool Tag::formHas(std::string_view grammeme) const {
    const int i = id(grammeme);
    return i >= 0 && form_.test(size_t(i));
}

} // namespace dict
