// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormTags.h"

#include <QStringList>

#include <array>
#include <utility>
#include <vector>

namespace stress {

namespace {

using Kind = FormTags::Kind;

// Turns two tag notations into one set of small feature codes and compares two such sets.
// fromGiella() and fromOpenCorpora() each fill a fresh FormTags, leaving 0 where a feature is not
// given, and fits() takes 0 as a match for anything. Both readers must use the same number for the
// same feature, because fits() compares the raw codes. The comparison has a direction: the object
// is the form asked about, the argument the reading offered for it.
bool nominal(Kind k) {
    return k == Kind::Noun || k == Kind::Pronoun || k == Kind::Numeral;
}

// Short is left out, so in fits() a short form matches only Short or Open, not a full adjective.
bool adjectival(Kind k) {
    return k == Kind::Adjective || k == Kind::Participle;
}

// 0 is a feature left open and never counts as a difference: 1 against 2 differs, 0 against 2 does
// not.
bool differ(uint8_t a, uint8_t b) {
    return a != 0 && b != 0 && a != b;
}

} // namespace

FormTags FormTags::fromGiella(std::string_view analysis) {
    std::vector<std::string_view> tags;
    // Starting at the first plus drops the lemma: "берег+N+Sg" gives "N" and "Sg". After the last
    // tag there is no further plus, and substr() with npos runs to the end of the text.
    for (size_t at = analysis.find('+'); at != std::string_view::npos;) {
        const size_t next = analysis.find('+', at + 1);
        tags.push_back(
            analysis.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        at = next;
    }
    FormTags t;
    // Without a tag everything stays open, so the result fits any reading. The return also guards
    // tags.front() below.
    if (tags.empty())
        return t;
    const auto has = [&](std::string_view tag) {
        for (const std::string_view x : tags)
            if (x == tag)
                return true;
        return false;
    };
    static constexpr std::array<std::pair<std::string_view, uint16_t>, 10> cases = {{
        {"Nom", Nom},
        {"Gen", Gen},
        {"Gen2", Gen2},
        {"Count", Gen}, // the counting form: "пять человек"
        {"Dat", Dat},
        {"Acc", Acc},
        {"Ins", Ins},
        {"Loc", Loc},
        {"Loc2", Loc2},
        {"Voc", Voc},
    }};
    static constexpr std::array<std::pair<std::string_view, std::pair<uint8_t, uint8_t>>, 6>
        persons = {{{"Sg1", {1, 1}},
                    {"Sg2", {2, 1}},
                    {"Sg3", {3, 1}},
                    {"Pl1", {1, 2}},
                    {"Pl2", {2, 2}},
                    {"Pl3", {3, 2}}}};
    // Participles: the plain ones of the verb and those derived as adjectives ("Der/PrsAct").
    static constexpr std::array<std::pair<std::string_view, std::pair<uint8_t, uint8_t>>, 8>
        participles = {{{"PrsAct", {1, 1}},
                        {"PstAct", {2, 1}},
                        {"PrsPss", {1, 2}},
                        {"PstPss", {2, 2}},
                        {"Der/PrsAct", {1, 1}},
                        {"Der/PstAct", {2, 1}},
                        {"Der/PrsPss", {1, 2}},
                        {"Der/PstPss", {2, 2}}}};
    // Case bits add up, while for the other features a later tag overwrites an earlier one. This
    // pass must come before the kind is chosen, since the verb branch below looks at voice_.
    for (const std::string_view x : tags) {
        for (const auto& [name, bit] : cases)
            if (x == name)
                t.cases_ |= bit;
        for (const auto& [name, pn] : persons)
            if (x == name) {
                // One tag carries two features: "Sg3" gives person 3 and number 1.
                t.person_ = pn.first;
                t.number_ = pn.second;
            }
        for (const auto& [name, tv] : participles)
            if (x == name) {
                t.tense_ = tv.first;
                t.voice_ = tv.second;
            }
        if (x == "Sg")
            t.number_ = 1;
        else if (x == "Pl")
            t.number_ = 2;
        else if (x == "Msc")
            t.gender_ = 1;
        else if (x == "Fem")
            t.gender_ = 2;
        else if (x == "Neu")
            t.gender_ = 3;
        else if (x == "Prs")
            t.tense_ = 1;
        else if (x == "Pst")
            t.tense_ = 2;
        else if (x == "Fut")
            t.tense_ = 3;
        else if (x == "Perf")
            t.aspect_ = 1;
        else if (x == "Impf")
            t.aspect_ = 2;
        else if (x == "TV")
            t.transitivity_ = 1;
        else if (x == "IV")
            t.transitivity_ = 2;
    }
    const std::string_view pos = tags.front();
    if (pos == "N") {
        t.kind_ = Kind::Noun;
    } else if (pos == "Pron") {
        t.kind_ = Kind::Pronoun;
    } else if (pos == "Num") {
        // An ordinal becomes an Adjective, which fits() matches with adjectives and participles
        // but not with numerals or nouns.
        t.kind_ = has("Ord") ? Kind::Adjective : Kind::Numeral;
    } else if (pos == "Det") {
        t.kind_ = Kind::Adjective;
    } else if (pos == "A") {
        t.kind_ = has("Cmpar") ? Kind::Comparative : has("Pred") ? Kind::Short : Kind::Adjective;
    } else if (pos == "V") {
        // The order of these tests matters. A gerund carries a participle tag as well, so "Adv"
        // has to be looked for before a voice alone makes the form a participle; a verb with none
        // of these marks is finite.
        if (has("Inf"))
            t.kind_ = Kind::Infinitive;
        else if (has("Imp"))
            t.kind_ = Kind::Imperative;
        else if (t.voice_ != 0 && has("Adv"))
            t.kind_ = Kind::Gerund; // "+PrsAct+Adv", "+PstAct+Adv"
        else if (t.voice_ != 0)
            t.kind_ = has("Pred") ? Kind::Short : Kind::Participle;
        else
            t.kind_ = Kind::Finite;
        // The voice has served to recognise the gerund. fromOpenCorpora() sets none for gerunds,
        // so clearing it gives both notations the same features.
        if (t.kind_ == Kind::Gerund)
            t.voice_ = 0;
    } else {
        t.kind_ = Kind::Invariable; // Adv, Pr, Po, CC, CS, Pcle, Interj, Paren, Pred, Abbr
    }
    return t;
}

FormTags FormTags::fromOpenCorpora(const QString& tag) {
    FormTags t;
    // Spaces and commas both separate grammemes, so "NOUN,inan,masc sing,gent" gives five. The
    // work is done on a copy because replace() changes the string in place.
    const QStringList grammemes = QString(tag).replace(u' ', u',').split(u',', Qt::SkipEmptyParts);
    if (grammemes.isEmpty())
        return t;
    const auto has = [&](const char* g) { return grammemes.contains(QLatin1String(g)); };
    const QString& pos = grammemes.front();
    if (pos == u"NOUN")
        t.kind_ = Kind::Noun;
    else if (pos == u"NPRO")
        t.kind_ = Kind::Pronoun;
    else if (pos == u"NUMR")
        t.kind_ = Kind::Numeral;
    else if (pos == u"ADJF")
        t.kind_ = Kind::Adjective;
    else if (pos == u"PRTF")
        t.kind_ = Kind::Participle;
    else if (pos == u"ADJS" || pos == u"PRTS")
        t.kind_ = Kind::Short;
    else if (pos == u"COMP")
        t.kind_ = Kind::Comparative;
    else if (pos == u"VERB")
        t.kind_ = has("impr") ? Kind::Imperative : Kind::Finite;
    else if (pos == u"INFN")
        t.kind_ = Kind::Infinitive;
    else if (pos == u"GRND")
        t.kind_ = Kind::Gerund;
    else
        t.kind_ = Kind::Invariable;

    // An entry with two bits fits a reading that has either: "loc2" gives 128 + 64 = 192, which
    // shares a bit with Loc2 (128) and with Loc (64).
    static constexpr std::array<std::pair<const char*, uint16_t>, 12> cases = {{
        {"nomn", Nom},
        {"gent", Gen},
        {"gen1", Gen},
        {"gen2", Gen2 | Gen}, // the partitive "чаю", Gen2 where the data tells it apart
        {"datv", Dat},
        {"accs", Acc},
        {"acc2", Acc | Nom}, // "в солдаты"
        {"ablt", Ins},
        {"loct", Loc},
        {"loc1", Loc},
        {"loc2", Loc2 | Loc}, // "в лесу"
        {"voct", Voc},
    }};
    for (const auto& [name, bits] : cases)
        if (has(name))
            t.cases_ |= bits;
    t.number_ = has("sing") ? 1 : has("plur") ? 2 : 0;
    t.gender_ = has("masc") ? 1 : has("femn") ? 2 : has("neut") ? 3 : 0;
    t.person_ = has("1per") ? 1 : has("2per") ? 2 : has("3per") ? 3 : 0;
    // The imperative "together" (идём, идёмте) is a first person, the others a second.
    if (t.kind_ == Kind::Imperative)
        t.person_ = has("incl") ? 1 : 2;
    t.tense_ = has("pres") ? 1 : has("past") ? 2 : has("futr") ? 3 : 0;
    // A short adjective whose tag names no voice keeps 0, so the voice does not stop it from
    // fitting a short participle's reading.
    if (t.kind_ == Kind::Participle || t.kind_ == Kind::Short)
        t.voice_ = has("actv") ? 1 : has("pssv") ? 2 : 0;
    t.aspect_ = has("perf") ? 1 : has("impf") ? 2 : 0;
    t.transitivity_ = has("tran") ? 1 : has("intr") ? 2 : 0;
    // Kept beside the case bits for secondLocative(); fits() does not look at it, and fromGiella()
    // leaves it false.
    t.secondLocative_ = has("loc2");
    return t;
}

bool FormTags::fits(const FormTags& reading) const {
    const bool sameKind = kind_ == reading.kind_ || kind_ == Kind::Open ||
                          reading.kind_ == Kind::Open ||
                          (nominal(kind_) && nominal(reading.kind_)) ||
                          (adjectival(kind_) && adjectival(reading.kind_));
    if (!sameKind)
        return false;
    // One shared case is enough, and a side that names no case passes.
    if (cases_ != 0 && reading.cases_ != 0 && (cases_ & reading.cases_) == 0)
        return false;
    if (differ(number_, reading.number_) || differ(gender_, reading.gender_) ||
        differ(person_, reading.person_) || differ(tense_, reading.tense_) ||
        differ(voice_, reading.voice_) || differ(aspect_, reading.aspect_))
        return false;
    // This test is one-sided, unlike those above: a transitive form fails against an intransitive
    // reading, but an intransitive form passes against a transitive one. An open value on either
    // side passes.
    return !(transitive() && reading.intransitive());
}

} // namespace stress
