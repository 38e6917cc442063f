// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormStress.h"

#include "SecondTable.h"
#include "StressTable.h"

namespace stress {
namespace {

bool hasGrammeme(const QStringList& grammemes, QStringView g) {
    return grammemes.contains(g);
}

bool isVerbForm(const QStringList& g) {
    for (const char* pos : {"VERB", "INFN", "PRTF", "PRTS", "GRND"})
        if (hasGrammeme(g, QString::fromLatin1(pos)))
            return true;
    return false;
}

bool hasMark(const QStringList& spellings) {
    for (const QString& s : spellings)
        if (s.contains(QChar(kMark)))
            return true;
    return false;
}

// The vowel (counted from 1) that carries the mark of a marked spelling; 0 for none.
int markedVowel(const QString& spelling) {
    int n = 0;
    for (qsizetype i = 0; i < spelling.size(); ++i) {
        if (isVowel(spelling[i]))
            ++n;
        else if (spelling[i] == QChar(kMark))
            return n;
    }
    return 0;
}

bool hasYo(const QString& text) {
    return text.contains(u'ё') || text.contains(u'Ё');
}

// Forms the table has wrong that no rule covers, each set right by hand: the lemma, the form
// and the number of its stressed vowel. The short forms of должный stress the ending but in
// the masculine (до́лжен, должна́, должно́, должны́); зеркало's genitive plural is зерка́л.
struct ByHand {
    QStringView lemma;
    QStringView form;
    int vowel;
};
const ByHand kByHand[] = {
    {u"должный", u"должна", 2},
    {u"должный", u"должно", 2},
    {u"должный", u"должны", 2},
    {u"зеркало", u"зеркал", 2},
};

} // namespace

FormStress::FormStress(const StressTable& table, const QStringList& tags, const SecondTable* second)
    : table_(table), second_(second) {
    tags_.reserve(size_t(tags.size()));
    grammemes_.reserve(size_t(tags.size()));
    for (const QString& t : tags) {
        tags_.push_back(FormTags::fromOpenCorpora(t));
        QString all = t;
        all.replace(u' ', u',');
        grammemes_.push_back(all.split(u',', Qt::SkipEmptyParts));
    }
}

QStringList FormStress::spellings(const QString& text, int tag, const QString& lemma) const {
    // ё is the stressed vowel of its word: a form with it takes no mark besides (суёшься, not
    // the су́ёшься of a reading that marks the stem's vowel too).
    if (hasYo(text))
        return {text};
    QStringList out = corrected(text, tag, lemma);
    // A form neither the table nor a class gives a stress takes the second table's.
    if (second_ && out.size() == 1 && !hasMark(out) && vowelCount(text) >= 2 && !hasYo(text))
        if (const int vowel = second_->vowel(text.toLower()))
            return {marked(text, vowel)};
    return out;
}

QStringList FormStress::corrected(const QString& text, int tag, const QString& lemma) const {
    const bool known = tag >= 0 && size_t(tag) < tags_.size();
    const FormTags open;
    const QStringList fromTable = table_.spellings(text, known ? tags_[size_t(tag)] : open, lemma);
    if (!known || vowelCount(text) < 2 || hasYo(text))
        return fromTable;
    const QStringList& g = grammemes_[size_t(tag)];
    const QString small = text.toLower();

    for (const ByHand& h : kByHand)
        if (small == h.form && lemma.toLower() == h.lemma)
            return {marked(text, h.vowel)};

    // A perfective verb made with вы- stresses вы- in every form (вы́шел, вы́пьем, вы́дала,
    // вы́биться), where the table has forms with the stress of the verb without it.
    if (isVerbForm(g) && hasGrammeme(g, u"perf") && small.startsWith(u"вы") &&
        lemma.toLower().startsWith(u"вы"))
        return {marked(text, 1)};

    // The past feminine of гнать's prefixed verbs stresses its ending (погнала́, догнала́,
    // обогнала́сь), as гнала́ does.
    if (hasGrammeme(g, u"past") && hasGrammeme(g, u"femn") &&
        (lemma.toLower().endsWith(u"гнать") || lemma.toLower().endsWith(u"гнаться"))) {
        const qsizetype at = small.lastIndexOf(u"гнала");
        if (at >= 0)
            return {marked(text, vowelCount(text.left(at + 5)))};
    }

    // A collective numeral in -еро (четверо, пятеро, семеро) stresses the ending of its
    // oblique forms: четверы́х, пятеры́м, семеры́ми.
    if (hasGrammeme(g, u"NUMR") && lemma.toLower().endsWith(u"еро")) {
        const qsizetype at = small.lastIndexOf(u"еры");
        if (at >= 0 && (small.endsWith(u"ых") || small.endsWith(u"ым") || small.endsWith(u"ыми")))
            return {marked(text, vowelCount(text.left(at + 3)))};
    }

    // The plural of a noun in -анин, -янин (граждане, крестьяне) keeps the stress of its
    // nominative in every case: гра́жданам, крестья́нами, where the table has граждана́м.
    const QString lemmaSmall = lemma.toLower();
    if (hasGrammeme(g, u"NOUN") && hasGrammeme(g, u"plur") &&
        (lemmaSmall.endsWith(u"анин") || lemmaSmall.endsWith(u"янин"))) {
        const QString stem = lemmaSmall.chopped(2);
        const QString ending = small.mid(stem.size());
        if (small.startsWith(stem) && (ending == u"ам" || ending == u"ами" || ending == u"ах")) {
            const QStringList nominative =
                table_.spellings(text.left(stem.size()) + u'е', tags_[size_t(tag)], lemma);
            if (nominative.size() == 1) {
                const int at = markedVowel(nominative.front());
                if (at > 0 && at <= vowelCount(stem))
                    return {marked(text, at)};
            }
        }
    }

    // An imperfective verb in -ирать (собира́ть, презира́ть, озира́ться) stresses the а of
    // -ира- in every form: озира́юсь, озира́лся, where the table has ози́раться.
    if (isVerbForm(g) && hasGrammeme(g, u"impf") &&
        (lemmaSmall.endsWith(u"ирать") || lemmaSmall.endsWith(u"ираться"))) {
        const qsizetype at = small.lastIndexOf(u"ира");
        if (at >= 0)
            return {marked(text, vowelCount(text.left(at + 3)))};
    }

    // A comparative made with по- (пода́льше, побли́же) takes the stress of the comparative
    // itself, which the table knows where it lacks the form with по-.
    if (hasGrammeme(g, u"Cmp2") && small.startsWith(u"по") && !hasMark(fromTable)) {
        const QStringList plain = table_.spellings(text.mid(2), tags_[size_t(tag)], lemma);
        if (hasMark(plain) || hasYo(text.mid(2))) {
            QStringList out;
            for (const QString& p : plain)
                out << text.left(2) + p;
            return out;
        }
    }

    // The instrumental in -ою (мно́ю, тобо́ю, собо́ю, голово́ю) is stressed as its twin in -ой:
    // on the same vowel, or on the о of -ою where the twin stresses its -ой or has no other
    // vowel (мной).
    if (small.endsWith(u"ою") && hasGrammeme(g, u"ablt") && !hasMark(fromTable)) {
        const QString twin = text.chopped(1) + u'й';
        const int vowels = vowelCount(text);
        int vowel = 0;
        if (vowelCount(twin) == 1) {
            vowel = vowels - 1;
        } else {
            const QStringList t = table_.spellings(twin, tags_[size_t(tag)], lemma);
            if (t.size() == 1 && hasMark(t)) {
                const int at = markedVowel(t.front());
                vowel = at == vowelCount(twin) ? vowels - 1 : at;
            }
        }
        if (vowel > 0)
            return {marked(text, vowel)};
    }
    return fromTable;
}

} // namespace stress
