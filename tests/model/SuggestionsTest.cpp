// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/FormIndex.h"
#include "lexicon/HeadwordIndex.h"
#include "model/SuggestionService.h"
#include "model/Suggestions.h"
#include "store/IndexFile.h"

#include "SpellingFixture.h"
#include "SqliteFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include <cstdio>

namespace {

std::vector<std::string> utf8(const std::vector<QString>& texts) {
    std::vector<std::string> out;
    for (const QString& t : texts)
        out.push_back(t.toStdString());
    return out;
}

const lexicon::Suggester& suggester() {
    static const lexicon::Suggester s(
        lexicon::HeadwordIndex::build(utf8(SpellingFixture::headwords())),
        lexicon::FormIndex::fromBlob(SpellingFixture::formIndexBlob().toStdString()));
    return s;
}

QStringList shown(const QString& text) {
    QStringList lines;
    for (const model::Suggestion& s : model::suggest(suggester(), text).lines)
        lines << s.display(text);
    return lines;
}

// The text is judged as the search box looks it up: composed, its stress marks gone; counted
// as typed.
TEST(Suggestions, TakeTheTextAsTheSearchBoxComposesIt) {
    // "е" with a combining diaeresis is "ё".
    EXPECT_EQ(shown(QString::fromUtf16(u"е\u0308жа")), shown(QStringLiteral("ёжа")));
    EXPECT_FALSE(shown(QStringLiteral("ёжа")).isEmpty());
    EXPECT_EQ(shown(QString::fromUtf16(u"са\u0301бака")), shown(QStringLiteral("сабака")));
    EXPECT_EQ(shown(QStringLiteral("сабака")), QStringList{QStringLiteral("собака")});
    // A hundred letters and a mark that composing drops: longer than a word as typed.
    QString longest(100, u'а');
    EXPECT_TRUE(model::suggest(suggester(), longest + QChar(0x0301)).lines.empty());
}

// The lines are the lexicon's, the texts converted once.
TEST(Suggestions, AreTheLexiconsLinesInQString) {
    const lexicon::Suggester::Answer found = suggester().suggest("пишущего");
    const model::Answer answer = model::suggest(suggester(), QStringLiteral("пишущего"));
    EXPECT_EQ(answer.miss, found.miss);
    EXPECT_EQ(answer.via, found.via);
    ASSERT_EQ(answer.lines.size(), found.lines.size());
    ASSERT_FALSE(found.lines.empty());
    for (std::size_t i = 0; i < found.lines.size(); ++i) {
        EXPECT_EQ(answer.lines[i], model::Suggestion::of(found.lines[i]));
        EXPECT_EQ(answer.lines[i].display(QStringLiteral("пишущего")).toStdString(),
                  found.lines[i].display("пишущего"));
    }
}

// A dictionary that cannot be read fails with the message the error box shows, naming it.
TEST(Suggestions, AFileThatCannotBeReadFailsWithTheErrorBoxsMessage) {
    SqliteFixture dir;
    const QString missing = dir.dir() + QStringLiteral("/none.sqlite");
    try {
        model::loadSuggester(missing);
        ADD_FAILURE() << "a missing file was loaded";
    } catch (const lookup::Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("The dictionary file \"%1\" does not exist").arg(missing));
    }
    try {
        model::loadSuggester(dir.dir());
        ADD_FAILURE() << "a folder was loaded";
    } catch (const lookup::Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("\"%1\" is a folder, not a dictionary file").arg(dir.dir()));
    }
    SqliteFixture damaged;
    damaged.volume("a", {"аист"});
    damaged.exec({"CREATE TABLE headword_index(data BLOB NOT NULL)",
                  "INSERT INTO headword_index VALUES(x'5448493100000000')"});
    try {
        model::loadSuggester(damaged.path());
        ADD_FAILURE() << "a damaged index was loaded";
    } catch (const lookup::Error& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("The dictionary \"%1\" is damaged: ").arg(damaged.path())))
            << e.message().toStdString();
    }
}

// A damaged word index of the file is answered around where the caller asks for it: told once
// however often the indexes are loaded, a damaged headword index built from the volumes (so a
// miss is still a miss), a damaged form index left out (and then nothing is a miss).
TEST(Suggestions, ADamagedIndexIsToldOnceAndAnsweredAround) {
    const struct {
        const char* name;
        const char* sql;
        bool missTold;
    } cases[] = {
        {"headword index", "UPDATE headword_index SET data = x'54464931'", true},
        {"form index", "UPDATE form_index SET data = x'54464931'", false},
    };
    const SpellingFixture fixture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteFixture dir;
        const QString file = dir.dir() + QStringLiteral("/damaged.sqlite");
        ASSERT_TRUE(QFile::copy(fixture.path(), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        // Without the caller's asking, the failure is thrown as before.
        EXPECT_THROW(model::loadSuggester(file), lookup::Error);

        QStringList told;
        model::FileWords words =
            model::fileWords(file, {}, [&told](const QString& message) { told << message; });
        for (int load = 0; load < 2; ++load) {
            const lexicon::Suggester s = words.load();
            EXPECT_EQ(s.formsLost(), !c.missTold);
            EXPECT_FALSE(model::suggest(s, QStringLiteral("корова")).miss);
            EXPECT_EQ(model::suggest(s, QStringLiteral("корова")).via,
                      lexicon::Resolution::Via::Headword);
            EXPECT_EQ(model::suggest(s, QStringLiteral("ххх")).miss, c.missTold);
        }
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(
            told.front().startsWith(QStringLiteral("The dictionary \"%1\" is damaged: ").arg(file)))
            << told.front().toStdString();
    }
}

// The indexes of a file are current until another file is renamed over it, or it is rewritten.
TEST(Suggestions, TheIndexesOfAFileReplacedSinceAreNotCurrent) {
    const SpellingFixture fixture;
    SqliteFixture dir;
    const QString file = dir.dir() + QStringLiteral("/spelling.sqlite");
    ASSERT_TRUE(QFile::copy(fixture.path(), file));
    model::FileWords words = model::fileWords(file, {}, [](const QString&) {});
    EXPECT_TRUE(words.loadedIsCurrent()); // nothing loaded yet: nothing to be stale
    words.load();
    EXPECT_TRUE(words.loadedIsCurrent());
    const QString next = dir.dir() + QStringLiteral("/next.sqlite");
    ASSERT_TRUE(QFile::copy(fixture.path(), next));
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(file).constData()),
              0);
    EXPECT_FALSE(words.loadedIsCurrent());
    words.load();
    EXPECT_TRUE(words.loadedIsCurrent());
}

TEST(SuggestionService, AnswersOnlyTheNewestRequest) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    model::SuggestionService service([] {
        // A slow load, during which the requests below overtake each other.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return lexicon::Suggester(lexicon::HeadwordIndex::build(utf8(SpellingFixture::headwords())),
                                  lexicon::FormIndex());
    });
    std::vector<std::pair<quint64, QString>> answers;
    QObject::connect(&service, &model::SuggestionService::ready,
                     [&](quint64 serial, const QString& text, const model::Answer&) {
                         answers.emplace_back(serial, text);
                     });
    service.request(1, QStringLiteral("с"));
    service.request(2, QStringLiteral("са"));
    service.request(3, QStringLiteral("сабака"));
    QElapsedTimer timer;
    timer.start();
    while (answers.empty() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::pair<quint64, QString>{3, QStringLiteral("сабака")}));
}

} // namespace
