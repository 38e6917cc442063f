// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyFixture.h"
#include "FrequencyTable.h"
#include "InputError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using dict::FrequencyTable;

// Checks how the frequency lists are read from a folder: look-ups of lemmas and word forms, the
// error for each kind of bad file, and the order of a few figures in the real tables. The first
// two tests write small gzip lists into a temporary folder and read them back through the same
// call that the last one makes on the project's folder.
TEST(FrequencyTable, FindsALemmaByItsPartOfSpeechAndReadsYoAsYe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    frequency_fixture::write(dir.path(),
                             "весь\tadjpron\t8604.72\nвесь\tnoun\t1.90\nеж\tnoun\t3.5\n",
                             "идет\t120.25\nпишу\t23.78");
    // The last line of the forms list has no newline, and "пишу" must still be found.
    const FrequencyTable t = FrequencyTable::read(dir.path());
    const struct {
        const char* text;
        const char* pos; // nullptr: a word form
        double ipm;
    } cases[] = {
        {"весь", "adjpron", 8604.72}, {"весь", "noun", 1.90},   {"весь", "verb", 0},
        {"Весь", "adjpron", 8604.72}, {"ёж", "noun", 3.5},      {"идёт", nullptr, 120.25},
        {"идет", nullptr, 120.25},    {"пишу", nullptr, 23.78}, {"писаю", nullptr, 0},
    };
    // A null part of speech sends the case to the word forms. What is not listed gives 0, as
    // "весь" does as a verb, and neither a capital letter nor ё hides an entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + (c.pos ? c.pos : "(form)"));
        EXPECT_DOUBLE_EQ(c.pos ? t.lemma(c.text, c.pos) : t.form(c.text), c.ipm);
    }
    // "весь" counts once for each part of speech, so three lines give three lemmas.
    ASSERT_EQ(t.lemmas().size(), 3u);
    EXPECT_EQ(t.lemmas()[2].lemma, "еж");
    EXPECT_EQ(t.lemmas()[2].pos, "noun");
    EXPECT_EQ(t.forms().size(), 2u);
}

// Bad input: one message naming the file, the line where there is one, and the fault.
TEST(FrequencyTable, BadInputNamesTheFileAndTheFault) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Truncating matters here, as a shorter text would otherwise keep the tail of the longer one
    // before it. A failed ASSERT_TRUE leaves only this lambda, not the test.
    const auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const QByteArray lemmas = frequency_fixture::gzip("весь\tadjpron\t8604.72\n");
    const QByteArray forms = frequency_fixture::gzip("пишу\t23.78\n");
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* message;
    } cases[] = {
        {"missing file", [&] { QFile::remove(dir.filePath(QStringLiteral("forms.tsv.gz"))); },
         "forms.tsv.gz: no such file"},
        {"no gzip", [&] { put("lemmas.tsv.gz", "весь\tadjpron\t8604.72\n"); },
         "lemmas.tsv.gz: is not a complete gzip file"},
        {"cut short", [&] { put("forms.tsv.gz", forms.left(forms.size() - 6)); },
         "forms.tsv.gz: is not a complete gzip file"},
        {"bytes after the data", [&] { put("forms.tsv.gz", forms + "x"); },
         "forms.tsv.gz: is not a complete gzip file"},
        {"a field missing",
         [&] { put("lemmas.tsv.gz", frequency_fixture::gzip("весь\tadjpron\t1\nмочь\t3.5\n")); },
         "lemmas.tsv.gz:2: not \"lemma TAB pos TAB ipm\""},
        {"an empty form", [&] { put("forms.tsv.gz", frequency_fixture::gzip("\t23.78\n")); },
         "forms.tsv.gz:1: not \"form TAB ipm\""},
        {"a negative figure", [&] { put("forms.tsv.gz", frequency_fixture::gzip("пишу\t-2\n")); },
         "forms.tsv.gz:1: the figure is not a positive number"},
        {"a zero figure", [&] { put("forms.tsv.gz", frequency_fixture::gzip("пишу\t0.00\n")); },
         "forms.tsv.gz:1: the figure is not a positive number"},
        {"a figure past any double",
         [&] { put("forms.tsv.gz", frequency_fixture::gzip("пишу\t1e400\n")); },
         "forms.tsv.gz:1: the figure is not a positive number"},
        {"a figure with text after it",
         [&] { put("lemmas.tsv.gz", frequency_fixture::gzip("весь\tadjpron\t12 ipm\n")); },
         "lemmas.tsv.gz:1: the figure is not a positive number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are made good again before each case, so that the fault found is the one this
        // case makes, not one left by the case before.
        put("lemmas.tsv.gz", lemmas);
        put("forms.tsv.gz", forms);
        c.damage();
        try {
            FrequencyTable::read(dir.path());
            // Reached only when the read accepts the damaged list without throwing.
            ADD_FAILURE() << "read";
        } catch (const dict::InputError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            // Position 0 means that the message begins with the folder's absolute path, so the
            // expected text, which starts at the file name, follows it.
            EXPECT_EQ(what.find(QDir(dir.path()).absolutePath().toStdString()), 0u) << what;
        }
    }
}

// The tables the project keeps: both read, with the figures that order the homonyms of the
// default dictionary.
TEST(FrequencyTable, ReadsTheProjectsTables) {
    const FrequencyTable t = FrequencyTable::read(QStringLiteral(TARVEL_FREQUENCY_DIR));
    EXPECT_GT(t.lemmas().size(), 30'000u);
    EXPECT_GT(t.forms().size(), 60'000u);
    // Only the order of the two figures is checked, so the tables may change as long as the
    // pronoun stays more frequent than the noun.
    EXPECT_GT(t.lemma("весь", "adjpron"), t.lemma("весь", "noun"));
    EXPECT_GT(t.form("пишу"), t.form("писаю"));
}

} // namespace
