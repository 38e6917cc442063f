// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryLayout.h"

#include "FormStress.h"
#include "RussianLabels.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dict {

namespace {

enum Group {
    Singular,
    Plural,
    Cases,
    Masculine,
    Feminine,
    Neuter,
    AdjPlural,
    Short,
    Comparative,
    Superlative,
    Present,
    Future,
    Past,
    Imperative,
    ActivePresent,
    ActivePast,
    PassivePresent,
    PassivePast,
    ShortPassivePresent,
    ShortPassivePast,
    Gerund,
    Patronymic,
    Ordinal,
    Other,
    Archaic,
    GroupCount
};

constexpr std::array<const char*, GroupCount> kGroupLabels = {"ед.",
                                                              "мн.",
                                                              "падежи",
                                                              "м.",
                                                              "ж.",
                                                              "ср.",
                                                              "мн.",
                                                              "кратк.",
                                                              "сравн.",
                                                              "превосх.",
                                                              "наст.",
                                                              "буд.",
                                                              "прош.",
                                                              "повел.",
                                                              "прич. действ. наст.",
                                                              "прич. действ. прош.",
                                                              "прич. страд. наст.",
                                                              "прич. страд. прош.",
                                                              "кратк. прич. страд. наст.",
                                                              "кратк. прич. страд. прош.",
                                                              "деепр.",
                                                              "отч.",
                                                              "порядк.",
                                                              "др. формы",
                                                              "устар."};

// Groups of six cases, with the further cases after them under their own labels.
constexpr int kCaseSlots = 6;
// Entry i labels slot kCaseSlots + i, so the order must match slots 6 to 9 of caseSlot().
constexpr std::array<const char*, 4> kExtraCases = {"зв.", "род. 2", "вин. 2", "местн."};

// Holds only while the case groups stay together at the start of the enum.
bool isCaseGroup(int g) {
    return g <= AdjPlural;
}

int slotCount(int g) {
    if (isCaseGroup(g))
        return kCaseSlots + int(kExtraCases.size());
    switch (g) {
    case Short:
    case ShortPassivePresent:
    case ShortPassivePast:
    case Past: return 4;
    case Present:
    case Future: return 6;
    case Imperative: return 3; // ед., мн., and the forms "together" (идём, идёмте) after them
    default: return 0;         // a plain list
    }
}

// The first grammeme of the table found in the tag decides. gen1 and loc1 share the slots of gent
// and loct, while voct, gen2, acc2 and loc2 get slots 6 to 9, after the six main cases. Without a
// case the result is -1.
int caseSlot(const Tag& t) {
    static constexpr std::array<std::pair<std::string_view, int>, 12> cases = {{{"nomn", 0},
                                                                                {"gent", 1},
                                                                                {"gen1", 1},
                                                                                {"datv", 2},
                                                                                {"accs", 3},
                                                                                {"ablt", 4},
                                                                                {"loct", 5},
                                                                                {"loc1", 5},
                                                                                {"voct", 6},
                                                                                {"gen2", 7},
                                                                                {"acc2", 8},
                                                                                {"loc2", 9}}};
    for (const auto& [g, slot] : cases)
        if (t.has(g))
            return slot;
    return -1;
}

// The plural is tested first, so a plural form whose tag also names a gender still gets 3.
int genderSlot(const Tag& t) {
    if (t.has("plur"))
        return 3;
    if (t.has("masc"))
        return 0;
    if (t.has("femn"))
        return 1;
    if (t.has("neut"))
        return 2;
    return -1;
}

// Picks the one form that stands for a whole declension where place() shows a participle,
// superlative or ordinal by a single form.
bool isLemmaForm(const Tag& t) {
    return t.has("masc") && t.has("sing") && t.has("nomn");
}

struct Place {
    int group = Other;
    int slot = -1; // -1: appended to the group's list
    // False drops the form from the entry altogether, while slot -1 alone still prints it in a
    // list.
    bool shown = true;
};

// Where a form with tag `t` goes in a lexeme whose lemma has tag `lemma`; `byGender`: the
// lexeme's singular rows go by gender; `declined`: a verb's participles show all their forms.
Place place(const Tag& lemma, const Tag& t, bool byGender, bool declined) {
    const QString& lp = lemma.pos();
    const QString& p = t.pos();
    const bool verb = lp == u"INFN" || lp == u"VERB";
    if (verb) {
        if (p == u"VERB") {
            if (t.has("impr")) {
                if (t.has("incl"))
                    return {Imperative, 2};
                return {Imperative, t.has("plur") ? 1 : 0};
            }
            if (t.has("past")) {
                const int s = genderSlot(t);
                return {Past, s};
            }
            const int person = t.has("1per") ? 0 : t.has("2per") ? 1 : t.has("3per") ? 2 : -1;
            if (person < 0)
                return {Other, -1};
            return {t.has("futr") ? Future : Present, person + (t.has("plur") ? 3 : 0)};
        }
        // A participle declines as an adjective: declined, its full form comes first, then
        // each other form it has, once, in the order of the cases, so that a text read as one
        // (данные, убитого) finds it in the verb's entry with its stress.
        if (p == u"PRTF") {
            const int g = t.has("actv") ? (t.has("pres") ? ActivePresent : ActivePast)
                                        : (t.has("pres") ? PassivePresent : PassivePast);
            return {g, -1, declined || isLemmaForm(t)};
        }
        // The short passive participles (сказан, сказано, даны) on a line of their own, by
        // gender as the short forms of an adjective are: a text read as one finds its stress.
        if (p == u"PRTS")
            return {t.has("pres") ? ShortPassivePresent : ShortPassivePast, genderSlot(t)};
        if (p == u"GRND")
            return {Gerund, -1};
        return {Other, -1};
    }
    if (lp == u"ADJF" || lp == u"PRTF") {
        // The superlatives as the participles: every form once (лучших, высшей).
        if ((p == u"ADJF" || p == u"PRTF") && t.has("Supr") && !lemma.has("Supr"))
            return {Superlative, -1};
        if (p == u"ADJF" || p == u"PRTF") {
            const int c = caseSlot(t);
            const int g = genderSlot(t);
            if (c < 0 || g < 0)
                return {Other, -1};
            return {Masculine + g, c};
        }
        if (p == u"ADJS" || p == u"PRTS")
            return {Short, genderSlot(t)};
        if (p == u"COMP")
            return {Comparative, -1};
        return {Other, -1};
    }
    if (lp == u"NOUN" || lp == u"NPRO" || lp == u"NUMR") {
        // A name's patronymics come with it, each form once (Ива́нович, Ива́новича, ...), so
        // that a text finds Ивановичу in Иван's entry; a numeral's ordinal, its first form only.
        if (t.has("Patr") && !lemma.has("Patr"))
            return {Patronymic, -1};
        if (p == u"ADJF" && lp == u"NUMR")
            return {Ordinal, -1, isLemmaForm(t)};
        const int c = caseSlot(t);
        if (c < 0 || p != lp)
            return {Other, -1};
        if (byGender) {
            const int g = genderSlot(t);
            return {g < 0 ? Other : Masculine + g, c};
        }
        if (lp == u"NUMR" && (t.formHas("masc") || t.formHas("femn") || t.formHas("neut")))
            return {Masculine + genderSlot(t), c};
        if (t.formHas("sing") || (lp != u"NUMR" && t.has("sing") && !t.has("plur")))
            return {Singular, c};
        if (t.formHas("plur"))
            return {Plural, c};
        return {Cases, c};
    }
    return {Other, -1};
}

// Abbreviations ("кн." of книга), misspellings, distortions and slang variants of a form: the
// data lists them beside the form itself, where they would crowd out the standard forms. A
// colloquial variant is a word in use (движется beside двигается, обо beside о): it stays,
// after the forms of its slot that are not colloquial.
bool isAside(const Tag& lemma, const Tag& t) {
    for (const std::string_view mark : {"Abbr", "Erro", "Dist", "Slng"})
        if (t.has(mark) && !lemma.has(mark))
            return true;
    return false;
}

bool isColloquial(const Tag& lemma, const Tag& t) {
    return t.has("Infr") && !lemma.has("Infr");
}

// `lemma`: the lexeme's first form. A colloquial use of the lemma undeclined (СПИД for СПИДа)
// says nothing a reader needs in every slot.
bool leftOut(const Tag& lemma, const Tag& t, const EntryLayout::Form& f,
             const EntryLayout::Form& first) {
    return f.wrong || isAside(lemma, t) || (isColloquial(lemma, t) && f.text == first.text);
}

// An archaic form of a lexeme that is not archaic as a whole (суть of быть, любови of любовь):
// shown, but apart from the forms in use.
bool isArchaic(const Tag& lemma, const Tag& t) {
    return t.has("Arch") && !lemma.has("Arch");
}

void appendUnique(QStringList& list, const QString& form) {
    if (!list.contains(form))
        list << form;
}

// The first variant met stays in front, so the order of the forms decides which one is bracketed:
// {"книгой", "книгою"} gives "книгой (книгою)". The dash keeps later slots in their places, as
// slots carry no labels of their own.
QString slotText(const QStringList& variants) {
    if (variants.isEmpty())
        return QStringLiteral("—");
    if (variants.size() == 1)
        return variants.front();
    return variants.front() + QStringLiteral(" (") + variants.mid(1).join(QStringLiteral(", ")) +
           u')';
}

} // namespace

EntryLayout::EntryLayout(const QStringList& tags) {
    tags_.reserve(size_t(tags.size()));
    for (const QString& t : tags)
        tags_.emplace_back(t);
}

bool EntryLayout::byGender(const std::vector<Form>& forms) const {
    const Tag& lemma = tag(forms.front().tag);
    if (lemma.pos() != u"NOUN")
        return false;
    unsigned genders = 0;
    for (const Form& f : forms) {
        const Tag& t = tag(f.tag);
        if (t.pos() == u"NOUN" && t.has("sing") && !t.has("Patr") &&
            !leftOut(lemma, t, f, forms.front()))
            genders |=
                (t.has("masc") ? 1u : 0u) | (t.has("femn") ? 2u : 0u) | (t.has("neut") ? 4u : 0u);
    }
    return (genders & (genders - 1)) != 0;
}

QString EntryLayout::lexemeLabels(const std::vector<Form>& forms) const {
    const Tag& lemma = tag(forms.front().tag);
    labels::Shown shown;
    bool perfective = false;
    bool imperfective = false;
    for (const Form& f : forms) {
        const Tag& t = tag(f.tag);
        perfective = perfective || t.has("perf");
        imperfective = imperfective || t.has("impf");
        if (t.pos() != lemma.pos() || t.has("Patr") || leftOut(lemma, t, f, forms.front()))
            continue;
        shown.singularRow = shown.singularRow || t.has("sing");
        shown.pluralRow = shown.pluralRow || t.has("plur");
    }
    shown.bothAspects = perfective && imperfective;
    shown.genderRows = byGender(forms);
    return labels::lexeme(lemma, shown);
}

QString EntryLayout::formLabels(int t) const {
    return labels::form(tag(t));
}

QStringList EntryLayout::spellings(const Form& form, const Form& lemma) const {
    if (!stress_)
        return {form.text};
    return stress_->spellings(form.text, form.tag, lemma.text);
}

QString EntryLayout::headword(const std::vector<Form>& forms) const {
    if (forms.empty())
        return {};
    return spellings(forms.front(), forms.front()).join(QStringLiteral(", "));
}

QStringList EntryLayout::lines(const std::vector<Form>& forms, bool participlesDeclined) const {
    if (forms.empty())
        return {};
    const Tag& lemma = tag(forms.front().tag);
    bool allLemma = true;
    for (const Form& f : forms)
        allLemma = allLemma &&
                   (f.text == forms.front().text || leftOut(lemma, tag(f.tag), f, forms.front()));
    if (allLemma)
        return {};

    const bool genders = byGender(forms);
    std::array<std::vector<QStringList>, GroupCount> cells;
    std::array<QStringList, GroupCount> lists;
    for (size_t g = 0; g < GroupCount; ++g)
        cells[g].resize(size_t(slotCount(int(g))));
    // The colloquial variants after the others, whatever the data's order.
    std::vector<size_t> order(forms.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(),
                          [&](size_t i) { return !isColloquial(lemma, tag(forms[i].tag)); });
    for (const size_t i : order) {
        const Tag& t = tag(forms[i].tag);
        const Place at = place(lemma, t, genders, participlesDeclined);
        if (!at.shown || leftOut(lemma, t, forms[i], forms.front()))
            continue;
        const bool inSlot = at.slot >= 0 && at.slot < slotCount(at.group);
        const size_t list = isArchaic(lemma, t)
                                ? size_t(Archaic)
                                : size_t(slotCount(at.group) == 0 ? at.group : Other);
        // The lemma stands on the first line, not among the other forms.
        if (!inSlot && list == Other && forms[i].text == forms.front().text)
            continue;
        QStringList& into =
            inSlot && list != Archaic ? cells[size_t(at.group)][size_t(at.slot)] : lists[list];
        for (const QString& s : spellings(forms[i], forms.front()))
            appendUnique(into, s);
    }

    // A verb of two aspects has the same personal forms as present and as future: one line.
    const bool presentIsFuture =
        cells[Present] == cells[Future] &&
        std::any_of(cells[Present].begin(), cells[Present].end(),
                    [](const QStringList& slot) { return !slot.isEmpty(); });
    QStringList out;
    for (int g = 0; g < GroupCount; ++g) {
        if (g == Future && presentIsFuture)
            continue;
        QString label = g == Present && presentIsFuture
                            ? QStringLiteral("наст. и буд.")
                            : QString::fromUtf8(kGroupLabels[size_t(g)]);
        const int n = slotCount(g);
        if (n == 0) {
            if (!lists[size_t(g)].isEmpty())
                out << label + QStringLiteral(": ") + lists[size_t(g)].join(QStringLiteral(", "));
            continue;
        }
        const std::vector<QStringList>& s = cells[size_t(g)];
        const int main = isCaseGroup(g) ? kCaseSlots : g == Imperative ? 2 : n;
        bool any = false;
        for (int i = 0; i < main; ++i)
            any = any || !s[size_t(i)].isEmpty();
        if (!any)
            continue;
        bool same = main > 1 && s[0].size() == 1;
        for (int i = 1; same && i < main; ++i)
            same = s[size_t(i)] == s[0];
        // Said in the label, not in brackets, which hold only the variants of a slot.
        if (same)
            label += isCaseGroup(g) ? QStringLiteral(" во всех падежах")
                                    : QStringLiteral(" во всех формах");
        QString line = label + QStringLiteral(": ");
        if (same) {
            line += s[0].front();
        } else {
            QStringList texts;
            for (int i = 0; i < main; ++i)
                texts << slotText(s[size_t(i)]);
            line += texts.join(QStringLiteral(", "));
        }
        for (int i = main; i < n; ++i) {
            if (s[size_t(i)].isEmpty())
                continue;
            const QString extra = isCaseGroup(g) ? QString::fromUtf8(kExtraCases[size_t(i - main)])
                                                 : QStringLiteral("совм.");
            line += QStringLiteral("; ") + extra + u' ' + s[size_t(i)].join(QStringLiteral(", "));
        }
        out << line;
    }
    return out;
}

} // namespace dict
