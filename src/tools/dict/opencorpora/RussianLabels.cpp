// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianLabels.h"

#include "Tag.h"

#include <QStringList>

#include <string_view>
#include <utility>

namespace dict::labels {

namespace {

using Pairs = std::initializer_list<std::pair<std::string_view, const char*>>;

// The first of the grammemes the tag has, or nothing.
QString first(const Tag& tag, Pairs pairs) {
    // The order of `pairs` sets the priority, not the order within the tag, so a more specific
    // grammeme has to stand before a general one, as Ms-f does before masc.
    for (const auto& [grammeme, text] : pairs)
        if (tag.has(grammeme))
            return QString::fromUtf8(text);
    return {};
}

// Texts come out in the order of `pairs`, whatever the order in the tag, so labels of the same
// grammemes read alike.
void addAll(const Tag& tag, Pairs pairs, QStringList& out) {
    for (const auto& [grammeme, text] : pairs)
        if (tag.has(grammeme))
            out << QString::fromUtf8(text);
}

QString partOfSpeech(const Tag& tag) {
    const QString pos = tag.pos();
    // Pronoun-adjectives and ordinals are told apart before the table, which would call them plain
    // adjectives. Only full forms are split so: a short form with Apro still gets the table's
    // "кратк. прил.".
    if (pos == u"ADJF" && tag.has("Apro"))
        return QStringLiteral("мест. прил.");
    if (pos == u"ADJF" && tag.has("Anum"))
        return QStringLiteral("порядк. числ.");
    static const std::pair<const char16_t*, const char*> names[] = {
        {u"NOUN", "сущ."},    {u"ADJF", "прил."},        {u"ADJS", "кратк. прил."},
        {u"COMP", "сравн."},  {u"VERB", "гл."},          {u"INFN", "гл."},
        {u"PRTF", "прич."},   {u"PRTS", "кратк. прич."}, {u"GRND", "деепр."},
        {u"NUMR", "числ."},   {u"ADVB", "нареч."},       {u"NPRO", "мест."},
        {u"PRED", "предик."}, {u"PREP", "предл."},       {u"CONJ", "союз"},
        {u"PRCL", "част."},   {u"INTJ", "межд."},
    };
    for (const auto& [code, text] : names)
        if (pos == QStringView(code))
            return QString::fromUtf8(text);
    // A code without an abbreviation is shown as it stands, so a new part of speech still has a
    // label.
    return pos;
}

// Marks of style and use that a reader wants to see on any form.
const Pairs kMarks = {{"Infr", "разг."},  {"Slng", "жарг."},    {"Arch", "устар."},
                      {"Litr", "книжн."}, {"Erro", "ошибочн."}, {"Dist", "искаж."}};

} // namespace

QString lexeme(const Tag& lemma, const Shown& shown) {
    QString head = partOfSpeech(lemma);
    // Ms-f comes first so that a noun of common gender is not given a single one. Adjectives and
    // verbs get no gender here, since theirs belongs to the form.
    const QString gender =
        (lemma.pos() == u"NOUN" || lemma.pos() == u"NPRO") && !shown.genderRows
            ? first(lemma,
                    {{"Ms-f", "общ. р."}, {"masc", "м. р."}, {"femn", "ж. р."}, {"neut", "ср. р."}})
            : QString();
    // An entry that shows forms of both aspects overrides the lemma's own aspect, which would name
    // only one of them.
    const QString aspect = shown.bothAspects
                               ? QStringLiteral("сов. и несов. вид")
                               : first(lemma, {{"perf", "сов. вид"}, {"impf", "несов. вид"}});
    // Gender and aspect join the part of speech with a space, while what follows is set off by
    // commas: "сущ. ж. р." and then ", неодуш.".
    for (const QString& part : {gender, aspect})
        if (!part.isEmpty())
            head += u' ' + part;
    QStringList rest;
    addAll(lemma,
           {{"anim", "одуш."}, {"inan", "неодуш."}, {"tran", "перех."}, {"intr", "неперех."}},
           rest);
    // The data marks a surname's singular forms "singular only" and its plural forms "plural
    // only"; the label speaks of the rows the entry shows.
    if (lemma.has("Sgtm") && !shown.pluralRow)
        rest << QStringLiteral("только ед.");
    if (lemma.has("Pltm") && !shown.singularRow)
        rest << QStringLiteral("только мн.");
    addAll(lemma,
           {{"Fixd", "нескл."},
            {"Qual", "кач."},
            {"Poss", "притяж."},
            {"Impe", "безл."},
            {"Name", "имя"},
            {"Surn", "фам."},
            {"Patr", "отч."},
            {"Geox", "геогр."},
            {"Orgn", "организация"},
            {"Trad", "торг. марка"},
            {"Abbr", "сокр."}},
           rest);
    addAll(lemma, kMarks, rest);
    // The head goes in front only now, so a lexeme with nothing more to say yields the head alone,
    // without a trailing comma.
    rest.prepend(head);
    return rest.join(QStringLiteral(", "));
}

// Builds a head, then the form's own grammemes joined by spaces, then marks of use, with commas
// between these groups. Tags that differ only in grammemes not named here get the same text.
QString form(const Tag& tag) {
    QString head = partOfSpeech(tag);
    // Voice and tense belong to the kind of participle, so they go into the head.
    // "PRTF,impf,tran,past,pssv plur,ablt" becomes "прич. страд. прош., тв. мн.".
    if (tag.pos() == u"PRTF" || tag.pos() == u"PRTS" || tag.pos() == u"GRND") {
        for (const QString& part :
             {first(tag, {{"actv", "действ."}, {"pssv", "страд."}}),
              first(tag, {{"pres", "наст."}, {"past", "прош."}, {"futr", "буд."}})})
            if (!part.isEmpty())
                head += u' ' + part;
    }
    if (tag.has("Supr"))
        head += QStringLiteral(" превосх.");
    QStringList own;
    // Some cases share a text: gent and gen1 are both "род.", loct and loc1 both "пр.". The second
    // genitive, second accusative and loc2 keep labels of their own.
    const QString caseName = first(tag, {{"nomn", "им."},
                                         {"gent", "род."},
                                         {"gen1", "род."},
                                         {"gen2", "род. 2"},
                                         {"datv", "дат."},
                                         {"accs", "вин."},
                                         {"acc2", "вин. 2"},
                                         {"ablt", "тв."},
                                         {"loct", "пр."},
                                         {"loc1", "пр."},
                                         {"loc2", "местн."},
                                         {"voct", "зв."}});
    if (!caseName.isEmpty())
        own << caseName;
    if (tag.pos() == u"VERB") {
        own << first(tag, {{"1per", "1 л."}, {"2per", "2 л."}, {"3per", "3 л."}});
    }
    // first() may give an empty string here, as in the lines around it; the empty ones are taken
    // out before joining.
    own << first(tag, {{"sing", "ед."}, {"plur", "мн."}});
    // Gender is named only if the form part of the tag holds it. A noun has it in the lexeme part
    // and gets none here, while "VERB,perf,tran masc,sing,past" gives "гл., ед. м. р. прош.".
    if (tag.formHas("masc") || tag.formHas("femn") || tag.formHas("neut"))
        own << first(tag, {{"masc", "м. р."}, {"femn", "ж. р."}, {"neut", "ср. р."}});
    // Only finite verbs get their tense here; participles already have it in the head, and it
    // would appear twice.
    if (tag.pos() == u"VERB")
        own << first(tag,
                     {{"pres", "наст."}, {"past", "прош."}, {"futr", "буд."}, {"impr", "повел."}});
    // As with gender, a noun's animacy belongs to the lexeme and is left out. An adjective whose
    // accusative depends on it has it in the form part: "прил., вин. ед. м. р. неодуш.".
    if (tag.formHas("anim") || tag.formHas("inan"))
        own << first(tag, {{"anim", "одуш."}, {"inan", "неодуш."}});
    own << first(tag, {{"incl", "совм."}});
    // Without this the join would leave double or leading spaces where a grammeme is absent.
    own.removeAll(QString());
    QStringList parts{head};
    if (!own.isEmpty())
        parts << own.join(u' ');
    addAll(tag, kMarks, parts);
    // An abbreviation says so: "с" the abbreviation of секунда is no reading a reader expects
    // of the preposition, and the look-up ranks such readings last.
    if (tag.has("Abbr"))
        parts << QStringLiteral("сокр.");
    return parts.join(QStringLiteral(", "));
}

} // namespace dict::labels
