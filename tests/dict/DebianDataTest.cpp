// SPDX-License-Identifier: GPL-3.0-or-later
// Checks on the full Russian hunspell data, which `tarvel-dict build DIC AFF OUT` turns into a
// dictionary.
#include "AffixFile.h"
#include "BuildCommand.h"
#include "DictionaryBuilder.h"
#include "FullDataSweep.h"
#include "HunspellDictionary.h"
#include "Placement.h"
#include "Utf8.h"
#include "WordForms.h"
#include "lookup/Collation.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/Cp1251.h"
#include "lookup/DictionaryTable.h"
#include "lookup/SearchFlow.h"
#include "lookup/SqliteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <hunspell.hxx>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include <signal.h>

namespace {

const QString kDic = QStringLiteral(TARVEL_HUNSPELL_DIC);
const QString kAff = QStringLiteral(TARVEL_HUNSPELL_AFF);

class DebianDataTest : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kDic) || !QFile::exists(kAff))
            GTEST_SKIP() << "no hunspell data at " << kDic.toStdString()
                         << " (Debian package hunspell-ru)";
    }

    // Builds the whole dictionary into a temporary folder; returns the file.
    QString build() {
        EXPECT_TRUE(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("spelling.sqlite"));
        std::ostringstream progress;
        std::ostringstream errors;
        EXPECT_EQ(dict::runBuild({kDic, kAff, out}, progress, errors), 0) << errors.str();
        EXPECT_EQ(errors.str(), "");
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(DebianDataTest, HunspellAcceptsEveryGeneratedForm) {
    SKIP_FULL_DATA_SWEEP_UNDER_SANITIZERS();
    const dict::AffixFile affixes = dict::AffixFile::read(kAff);
    const dict::HunspellDictionary dictionary = dict::HunspellDictionary::read(kDic);
    const dict::WordForms forms(affixes);

    std::vector<std::u32string> all;
    for (const dict::Stem& stem : dictionary.stems()) {
        all.push_back(stem.word);
        forms.expand(stem.word, stem.flags, all);
    }
    const size_t generated = all.size() - dictionary.stems().size();
    // Several stems make the same form; hunspell need only be asked once.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    ASSERT_GT(generated, 1'000'000u) << "the affix rules made hardly any forms";

    // libhunspell takes some microseconds a word; two checkers, each with its own Hunspell
    // (one is not safe to share between threads), halve the wait on two cores. Both are made
    // and destroyed on this thread: libhunspell counts its users of a shared table without a
    // lock, and two threads making one each at once can leave the table behind.
    struct Checker {
        Hunspell hunspell{kAff.toLocal8Bit().constData(), kDic.toLocal8Bit().constData()};
        size_t refusedCount = 0;
        std::vector<std::string> refused;
        void run(const std::vector<std::u32string>& words, size_t from, size_t to) {
            std::string word;
            for (size_t i = from; i < to; ++i) {
                word.clear();
                utf8::append(words[i], word);
                if (!hunspell.spell(word) && ++refusedCount <= 10)
                    refused.push_back(word);
            }
        }
    };
    Checker first;
    Checker second;
    const size_t half = all.size() / 2;
    std::thread helper([&] { second.run(all, half, all.size()); });
    first.run(all, 0, half);
    helper.join();
    EXPECT_EQ(first.refusedCount + second.refusedCount, 0u)
        << "of " << all.size() << " forms; among them: " << testing::PrintToString(first.refused)
        << testing::PrintToString(second.refused);
}

TEST_F(DebianDataTest, TypingEveryHeadwordFindsIt) {
    SKIP_FULL_DATA_SWEEP_UNDER_SANITIZERS();
    const QString file = build();
    const dict::HunspellDictionary dictionary = dict::HunspellDictionary::read(kDic);

    // Typed volume by volume, so that each volume opens once.
    struct Word {
        size_t volume;
        QString text;
    };
    std::vector<Word> words;
    for (const dict::Stem& stem : dictionary.stems()) {
        QString text = utf8::toQString(stem.word);
        const auto v = placement::volumeOf(text);
        ASSERT_TRUE(v) << text.toStdString();
        words.push_back({*v, std::move(text)});
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const Word& a, const Word& b) { return a.volume < b.volume; });

    lookup::DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(file));
    table.setActive(true);
    size_t missed = 0;
    for (const Word& w : words) {
        // A word for which the rule names no volume (а, по, ...) is found in the volume that
        // typing on from it opens, as after typing "по " and taking the blank back.
        if (!ChooseVolume(cp1251::lowercase(cp1251::encode(w.text))))
            lookup::search_flow::lookUp(table, w.text + u' ');
        const bool found = lookup::search_flow::lookUp(table, w.text);
        // The first headword that begins with the text is the word itself or its twin in case.
        const bool same =
            found && collation::key(table.currentRecord()->headword) == collation::key(w.text);
        if (!same && ++missed <= 10)
            ADD_FAILURE() << "typing " << w.text.toStdString() << " in "
                          << table.TableName().toStdString() << " found "
                          << (found ? table.currentRecord()->headword.toStdString() : "nothing");
    }
    EXPECT_EQ(missed, 0u);
}

TEST_F(DebianDataTest, VolumesAreStoredInTheTablesOrder) {
    const QString file = build();
    for (const std::string_view name : kVolumeNames) {
        const QString volume = QString::fromLatin1(name.data(), qsizetype(name.size()));
        const std::vector<lookup::Record> records = lookup::sqlite_store::readVolume(file, volume);
        if (name == "y") {
            EXPECT_TRUE(records.empty()) << "no Russian word begins with ы";
        }
        for (size_t i = 1; i < records.size(); ++i) {
            const auto a = collation::key(records[i - 1].headword);
            const auto b = collation::key(records[i].headword);
            ASSERT_TRUE(a < b || (a == b && collation::compareExact(records[i - 1].headword,
                                                                    records[i].headword) < 0))
                << name << ": " << records[i - 1].headword.toStdString() << " before "
                << records[i].headword.toStdString();
        }
    }
}

TEST_F(DebianDataTest, InterruptedBuildLeavesNoFile) {
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("spelling.sqlite"));
    QProcess build;
    build.start(QStringLiteral(TARVEL_DICT_PROGRAM), {QStringLiteral("build"), kDic, kAff, out});
    ASSERT_TRUE(build.waitForStarted());
    // Interrupt it once it is writing, as Ctrl+C would.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto writing = [&] {
        return !QDir(dir.path()).entryList({QStringLiteral("spelling.sqlite.*.part")}).isEmpty();
    };
    while (!writing() && build.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::kill(static_cast<pid_t>(build.processId()), SIGINT);
    ASSERT_TRUE(build.waitForFinished(60'000));
    if (build.exitStatus() == QProcess::NormalExit)
        GTEST_SKIP() << "the build was done before the signal came";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), "");
}

} // namespace
