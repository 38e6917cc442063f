// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling suggestions on the default dictionary (or the SQLite dictionary named by
// TARVEL_BENCH_DICTIONARY), on one thread:
// - form look-up: the time of FormIndex::find per form, over the first 200,000 forms of the
//   index (goal: under 5 µs);
// - suggestions: the time of Suggester::suggest for each misspelt word of
//   tests/data/misspellings.tsv, over every headword and form (goal: p99 under 10 ms), after the
//   first one, which also works out the walks' table and is timed on its own;
// - quality: for the same set, and for the part of the real misspellings of
//   ../shared/testdata/misspellings/spellrueval-train.tsv held out from fitting the slip prices
//   (tools/slips/MisspellingSet.h), the share of words whose intended word is first, and within
//   the first five, beside libhunspell's suggest with Debian's ru_RU dictionary on the same
//   words, and the time per word of each (goals on the real ones: first at least 70%, within
//   five at least 90%, both ahead of libhunspell, in 0.05 of its time or less);
// - hostile input: the longest text the search box holds, all "е", and a crafted form index
//   whose one form has 65,535 readings (limit: 100 ms each), and the most steps of the search
//   budget that a word of the set took, against the budget.
#include "FormIndexWriter.h"
#include "MisspellingSet.h"
#include "lookup/Cp1251.h"
#include "lexicon/FormIndex.h"
#include "lexicon/SearchBudget.h"
#include "lexicon/Suggester.h"
#include "model/Suggestions.h"
#include "text/Cp1251Bytes.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <dawgdic/dictionary.h>
#include <dawgdic/guide.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kSet = TARVEL_SOURCE_DIR "/tests/data/misspellings.tsv";
// Real misspellings, read in place; only the part held out from fitting the slip prices.
const char* const kRealSet =
    TARVEL_SOURCE_DIR "/../shared/testdata/misspellings/spellrueval-train.tsv";
const char* const kHunspellAff = "/usr/share/hunspell/ru_RU.aff";
const char* const kHunspellDic = "/usr/share/hunspell/ru_RU.dic";

// The CPU time of this thread, which a busy machine's other processes do not inflate.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * double(v.size())))];
}

// Up to `limit` keys of the DAWG, depth first.
void collectKeys(const lexicon::FormIndex& forms, dawgdic::BaseType index, std::string& key,
                 std::vector<std::string>& out, std::size_t limit) {
    if (out.size() >= limit || key.size() > 40)
        return;
    if (forms.dawg().has_value(index))
        out.push_back(key);
    for (auto label = forms.guide().child(index); label != 0 && out.size() < limit;) {
        dawgdic::BaseType next = index;
        if (!forms.dawg().Follow(static_cast<char>(label), &next))
            break;
        key.push_back(static_cast<char>(label));
        collectKeys(forms, next, key, out, limit);
        key.pop_back();
        label = forms.guide().sibling(next);
    }
}

struct Pair {
    QString typed;
    QString meant;
};

std::vector<Pair> readSet() {
    std::vector<Pair> set;
    QFile f(QString::fromUtf8(kSet));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return set;
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        const QStringList parts = line.split(u'\t');
        if (parts.size() == 2)
            set.push_back({parts[0], parts[1]});
    }
    return set;
}

// Where `meant` stands among `offered` (0 first), or -1. Each line offered may show more than
// one spelling: ours show the near word or form and the headword it leads to
// ("выполняемый → выполнять"), and the user who meant either reads it there.
int rank(const std::vector<QStringList>& offered, const QString& meant) {
    for (std::size_t i = 0; i < offered.size(); ++i)
        for (const QString& spelling : offered[i])
            if (misspelling_set::sameWord(spelling, meant))
                return int(i);
    return -1;
}

// The slowest of three runs of `work`, in ms.
template <typename Work> double slowestMs(Work&& work) {
    double slowest = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        work();
        slowest = std::max(slowest, ms(Clock::now() - start));
    }
    return slowest;
}

void hostileInput(const lexicon::Suggester& suggester) {
    constexpr double kLimitMs = 100;
    // The longest text the search box keeps, of the letter that has the most ё-spellings.
    const QString longWord(32767, u'е');
    const QString longestWord(65535, u'е');
    for (const QString* word : {&longWord, &longestWord}) {
        const double t = slowestMs([&] { (void)model::suggest(suggester, *word).lines; });
        std::printf("hostile input: suggestions for %lld letters \"е\": %.3f ms = %.3f x the "
                    "%.0f ms limit (goal <= 1)\n",
                    static_cast<long long>(word->size()), t, t / kLimitMs, kLimitMs);
    }
    // One paradigm of 65,535 forms spelt alike, each with a label of its own.
    FormIndexWriter w;
    std::vector<FormIndexWriter::Form> forms;
    const quint16 ending = w.affix(cp1251::encode(QStringLiteral("а")));
    const quint16 none = w.affix("");
    for (int f = 0; f < 65535; ++f)
        forms.push_back({ending, w.label(QStringLiteral("l%1").arg(f)), none});
    const quint32 paradigm = w.addParadigm(forms);
    std::vector<std::pair<quint32, quint16>> pairs;
    for (int f = 0; f < 65535; ++f)
        pairs.emplace_back(paradigm, quint16(f));
    w.addForm(cp1251::encode(QStringLiteral("кота")), pairs);
    const lexicon::Suggester crafted(lexicon::HeadwordIndex(),
                                     lexicon::FormIndex::fromBlob(w.finish().toStdString()));
    const double t = slowestMs([&] {
        (void)model::suggest(crafted, QStringLiteral("кота")).lines;
        (void)model::suggest(crafted, QStringLiteral("кто")).lines;
    });
    std::printf("hostile input: suggestions for a form of 65,535 readings and a word near it: "
                "%.3f ms = %.3f x the %.0f ms limit (goal <= 1)\n",
                t, t / kLimitMs, kLimitMs);
}

// Ours and libhunspell's (when `hunspell` is given) on `set`: the share first and within five,
// and the time per word of each; `goals` prints them against the goals for real misspellings.
void compare(const lexicon::Suggester& suggester, Hunspell* hunspell, const std::vector<Pair>& set,
             bool goals) {
    int oursFirst = 0, oursFive = 0;
    std::vector<double> times, shortTimes;
    const auto start = Clock::now();
    for (const Pair& p : set) {
        const auto wordStart = Clock::now();
        const std::vector<model::Suggestion> lines = model::suggest(suggester, p.typed).lines;
        times.push_back(ms(Clock::now() - wordStart));
        if (p.typed.size() <= 12)
            shortTimes.push_back(times.back());
        std::vector<QStringList> offered;
        for (const model::Suggestion& s : lines)
            offered.push_back({s.word, s.headword});
        const int r = rank(offered, p.meant);
        oursFirst += r == 0;
        oursFive += r >= 0 && r < 5;
    }
    const double n = double(set.size());
    const double oursPerWord = ms(Clock::now() - start) / n;
    std::printf("  ours:        %5.1f%% / %5.1f%%, %.3f ms a word (p99 %.2f ms; %.2f ms over the "
                "%zu words of up to 12 letters)\n",
                100 * oursFirst / n, 100 * oursFive / n, oursPerWord, quantile(times, 0.99),
                quantile(shortTimes, 0.99), shortTimes.size());
    std::printf("  p99 = %.2f x the 10 ms goal over every word (goal <= 1)\n",
                quantile(times, 0.99) / 10.0);
    if (!hunspell) {
        std::printf("  libhunspell: skipped, %s is missing (Debian package hunspell-ru)\n",
                    kHunspellAff);
        return;
    }
    int theirsFirst = 0, theirsFive = 0;
    const auto theirStart = Clock::now();
    std::vector<std::vector<QStringList>> theirs;
    for (const Pair& p : set) {
        std::vector<QStringList> offered;
        for (const std::string& s : hunspell->suggest(p.typed.toStdString()))
            offered.push_back({QString::fromStdString(s)});
        theirs.push_back(offered);
    }
    const double theirsPerWord = ms(Clock::now() - theirStart) / n;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const int r = rank(theirs[i], set[i].meant);
        theirsFirst += r == 0;
        theirsFive += r >= 0 && r < 5;
    }
    std::printf("  libhunspell: %5.1f%% / %5.1f%%, %.3f ms a word\n", 100 * theirsFirst / n,
                100 * theirsFive / n, theirsPerWord);
    if (goals) {
        std::printf("  first = %.2f x the 70%% goal, within five = %.2f x the 90%% goal (goal >= 1 "
                    "each)\n",
                    oursFirst / n / 0.70, oursFive / n / 0.90);
        std::printf("  first = %.2f x libhunspell's, within five = %.2f x libhunspell's (goal > 1 "
                    "each); time = %.3f x libhunspell's (goal <= 0.05)\n",
                    theirsFirst ? double(oursFirst) / theirsFirst : 0.0,
                    theirsFive ? double(oursFive) / theirsFive : 0.0, oursPerWord / theirsPerWord);
    } else {
        std::printf("  first-five share = %.2f x libhunspell's; time = %.3f x libhunspell's\n",
                    theirsFive ? double(oursFive) / theirsFive : 0.0, oursPerWord / theirsPerWord);
    }
}

} // namespace

int main() {
    QString dictionary = qEnvironmentVariable("TARVEL_BENCH_DICTIONARY");
    if (dictionary.isEmpty())
        dictionary = model::defaultDictionaryFile();
    if (dictionary.isEmpty()) {
        std::printf("skipped: no default dictionary (build it, or set TARVEL_BENCH_DICTIONARY)\n");
        return 0;
    }
    const std::vector<Pair> set = readSet();
    if (set.empty()) {
        std::printf("skipped: %s is missing\n", kSet);
        return 0;
    }

    const auto loadStart = Clock::now();
    const lexicon::Suggester suggester =
        model::loadSuggester(dictionary, model::defaultDictionaryFile());
    const double loadMs = ms(Clock::now() - loadStart);
    std::printf("dictionary: %s\n", qPrintable(dictionary));
    std::printf("indexes loaded in %.0f ms: %lld headwords, %lld forms\n", loadMs,
                static_cast<long long>(suggester.headwords().size()),
                static_cast<long long>(suggester.forms().formCount()));

    // Form look-up.
    if (suggester.forms().empty()) {
        std::printf("form look-up: skipped, the dictionary has no form index\n");
    } else {
        std::vector<std::string> keys;
        std::string key;
        collectKeys(suggester.forms(), suggester.forms().dawg().root(), key, keys, 200000);
        std::vector<std::string> texts;
        texts.reserve(keys.size());
        for (const std::string& k : keys)
            texts.push_back(cp1251::toUtf8(k));
        std::size_t readings = 0;
        const auto start = Clock::now();
        for (const std::string& t : texts)
            readings += suggester.forms().find(t).size();
        const double perFormUs = ms(Clock::now() - start) * 1000 / double(texts.size());
        std::printf("form look-up: %zu forms, %zu readings, %.2f us a form\n", texts.size(),
                    readings, perFormUs);
        std::printf("  = %.2f x the 5 us goal (goal <= 1)\n", perFormUs / 5.0);
    }

    // Suggestions and their quality. The first search works out, once, the table the walks
    // leave nodes early by (lexicon::KeyTails): timed on its own, as the window's first
    // suggestion waits for it.
    const auto firstStart = Clock::now();
    (void)model::suggest(suggester, set.front().typed).lines;
    std::printf("the first suggestions, with the walks' table worked out: %.2f ms\n",
                ms(Clock::now() - firstStart));
    std::vector<double> times, shortTimes;
    std::vector<double> cpuTimes;
    std::uint64_t mostSteps = 0;
    for (const Pair& p : set) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        lexicon::SearchBudget budget;
        (void)model::suggest(suggester, p.typed, &budget).lines;
        mostSteps = std::max(mostSteps, budget.used());
        const double cpu = threadCpuMs() - cpuStart;
        const double t = ms(Clock::now() - start);
        times.push_back(t);
        cpuTimes.push_back(cpu);
        if (p.typed.size() <= 12)
            shortTimes.push_back(t);
    }
    const double p99 = quantile(times, 0.99);
    const double cpuP99 = quantile(cpuTimes, 0.99);
    std::printf("suggestions for %zu misspelt words: median %.2f ms, p99 %.2f ms (%.2f ms over "
                "the %zu of up to 12 letters), max %.2f ms (wall clock)\n",
                times.size(), quantile(times, 0.5), p99, quantile(shortTimes, 0.99),
                shortTimes.size(), quantile(times, 1.0));
    std::printf("  CPU time of the thread: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                quantile(cpuTimes, 0.5), cpuP99, quantile(cpuTimes, 1.0));
    std::printf("  p99 = %.2f x the 10 ms goal by the wall clock, %.2f x by CPU time (goal <= 1; "
                "the wall clock counts the time other processes of a busy machine take)\n",
                p99 / 10.0, cpuP99 / 10.0);

    std::printf("search budget: at most %llu steps taken by a word of the set, %.3f of the %llu "
                "steps a word may take\n",
                static_cast<unsigned long long>(mostSteps),
                double(mostSteps) / double(lexicon::SearchBudget::kDefaultSteps),
                static_cast<unsigned long long>(lexicon::SearchBudget::kDefaultSteps));
    hostileInput(suggester);

    Hunspell* hunspell = nullptr;
    std::unique_ptr<Hunspell> own;
    if (QFile::exists(QString::fromUtf8(kHunspellAff))) {
        own = std::make_unique<Hunspell>(kHunspellAff, kHunspellDic);
        hunspell = own.get();
    }
    std::printf("quality on %zu generated misspellings (%s): intended word first / in the first "
                "five\n",
                set.size(), kSet);
    compare(suggester, hunspell, set, false);

    const std::vector<misspelling_set::Pair> real =
        misspelling_set::read(kRealSet, misspelling_set::Part::HeldOut);
    if (real.empty()) {
        std::printf("real misspellings: skipped, %s is missing\n", kRealSet);
        return 0;
    }
    std::vector<Pair> held;
    for (const misspelling_set::Pair& p : real)
        held.push_back({QString::fromStdString(p.typed), QString::fromStdString(p.meant)});
    std::printf("quality on %zu real misspellings, the part held out from fitting (%s): intended "
                "word first / in the first five\n",
                held.size(), kRealSet);
    compare(suggester, hunspell, held, true);
    return 0;
}
