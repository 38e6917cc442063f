// SPDX-License-Identifier: GPL-3.0-or-later
// `type` without Qt replays the search box as the full tool does, byte for byte, or leaves the
// whole run to it.
#include "QueryCommands.h"
#include "QuickType.h"
#include "SqliteFixture.h"
#include "StoreWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps what a run writes in memory, the two streams apart, so that quickRun can hand back each
// for a comparison byte for byte.
class TestIo final : public quick::Io {
public:
    bool out(std::string_view text) override {
        out_ += text;
        return true;
    }
    void err(std::string_view text) override { err_ += text; }
    // Zero bytes is the end of input at once: the texts of these runs all come as arguments.
    long read(char*, std::size_t) override { return 0; }
    bool mayWait() override { return false; }
    bool flush() override { return true; }

    std::string out_, err_;
};

struct Answer {
    int status;
    std::string out;
    std::string err;
};

// The reference every quick answer is held against. fromStdString puts replacement characters for
// bytes that are no UTF-8, so the case with such a text never gets here: it is expected to be
// left, and the loop goes on before calling this.
Answer full(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    std::ostringstream out, err;
    const int status = query::type(list, out, err);
    return {status, out.str(), err.str()};
}

// An empty result means that the quick run declined, which the tests tell apart from a run
// answered with a failing status.
std::optional<Answer> quickRun(const std::vector<std::string>& args) {
    const std::optional<quick::Environment> env = quick::Environment::current();
    EXPECT_TRUE(env.has_value());
    TestIo io;
    const std::optional<int> status = quick::type(args, *env, io);
    if (!status) {
        // The full tool starts such a run from its beginning, so anything already written would
        // come out twice.
        EXPECT_TRUE(io.out_.empty() && io.err_.empty()) << "wrote before handing over";
        return std::nullopt;
    }
    return Answer{*status, io.out_, io.err_};
}

// Volume "a" with more rows than the list shows, in no order: headwords of one key in both
// cases and twice alike, null headwords, an empty one; volumes shorter than the list, an empty
// one, and one the routing names that the file lacks ("o2").
void writeDictionary(const QString& path) {
    StoreWriter w(path);
    // A null pointer in the list becomes a null headword, not an empty one; the two are separate
    // cases for the list.
    const auto volume = [&w](const char* name, std::initializer_list<const char*> headwords) {
        w.beginVolume(QString::fromLatin1(name));
        // Counts the rows of one volume from 1, null headwords included, so rows with the same
        // headword still differ in their entries: the two "ад" of volume "a" get "статья 1" and
        // "статья 5".
        int n = 0;
        for (const char* headword : headwords)
            w.insert(headword ? std::optional<QString>(QString::fromUtf8(headword)) : std::nullopt,
                     QStringLiteral("статья %1").arg(++n));
    };
    // Rows 1, 2, 5 and 9 are "ад", "Ад", "ад" and "АД": a look-up has to choose among them by case
    // and then by place in the file, so their order here matters to the cases below.
    volume("a", {"ад",  "Ад", "аист", nullptr, "ад",    "абажур", "аз", "",    "АД", "азот",
                 "акт", "ал", "ам",   "ак",    nullptr, "аж",     "аи", "5-й", "Ам", "ай"});
    volume("a1", {"ан", "ар", "ас", "ат", "ау", "ах", "аэ", "ая", "Ая", "Ат"});
    volume("b", {"берег", "бег", "Бег"});
    // Begun but given no rows, which is not the same as "o2", never begun: a run that meets the
    // empty volume is answered, one that needs the lacking volume is left to the full tool.
    volume("e", {});
    volume("yo", {"ёж", "ёлка"});
    w.commit();
}

TEST(QuickType, ReplaysTheSearchBoxAsTheFullTool) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string keyed = dir.filePath(QStringLiteral("keyed.sqlite")).toStdString();
    writeDictionary(QString::fromStdString(keyed));
    SqliteFixture plain; // a file of another program: no key column
    plain.volume("a", {"ад"});

    const struct {
        const char* name;
        // The successive contents of the search box within one run. Their order is part of the
        // case, since a text that finds nothing, or is routed nowhere, depends on where the one
        // before it left the list.
        std::vector<std::string> texts;
        // Whether the quick run must answer. Without this a version that left every run to the
        // full tool would pass, as there would be nothing to compare.
        bool answered;
    } cases[] = {
        {"the start alone: null headwords first", {}, true},
        {"one key in both cases: the small letter, then the file's first",
         {"ад", "АД", "Ад"},
         true},
        {"typed letter by letter, then Enter", {"а", "аз", "азо", "азот", ""}, true},
        {"found near the end: the list stops at the last row", {"ам", "Ам", "ал"}, true},
        {"found near the start", {"аб", "5"}, true},
        {"nothing found leaves the list where it was", {"ак", "азз", "акк"}, true},
        {"a volume shorter than the list, and back", {"бе", "Б", "ау", "ая", "аз"}, true},
        {"an empty volume, then found nothing in it", {"е", "ель", "ад"}, true},
        {"е and ё", {"ёж", "ЁЛ", "еж"}, true},
        {"routed nowhere: looked for in the open volume", {"бег", "x", "5-", "а"}, true},
        {"stress marks and decomposed letters", {"а\xCC\x81д", "е\xCC\x88ж", "\xCC\x81"}, true},
        {"texts after --", {"--", "--db", "ад"}, true},
        {"a text of the dash alone", {"-", "ад"}, true},
        {"a volume the file lacks", {"ад", "ош"}, false},
        {"an unknown option", {"--bogus", "ад"}, false},
        {"help", {"ад", "--help"}, false},
        {"a text that is no UTF-8", {"ад", "\xff"}, false},
    };
    for (const auto& c : cases) {
        // The file is named first because a case may hold "--", after which even "--db" is a text
        // to type.
        std::vector<std::string> args{"--db", keyed};
        args.insert(args.end(), c.texts.begin(), c.texts.end());
        const std::optional<Answer> answer = quickRun(args);
        EXPECT_EQ(answer.has_value(), c.answered) << c.name;
        if (!answer)
            continue;
        const Answer expected = full(args);
        EXPECT_EQ(answer->out, expected.out) << c.name;
        EXPECT_EQ(answer->err, expected.err) << c.name;
        EXPECT_EQ(answer->status, expected.status) << c.name;
    }
    // Here the file and not the text is the reason to decline: one without keys, one that does not
    // exist, and an empty name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--db", plain.path().toStdString(), "ад"},
          {"--db", dir.filePath(QStringLiteral("none")).toStdString(), "ад"},
          {"--db", ""}}) {
        EXPECT_FALSE(quickRun(args).has_value()) << args[1];
    }
}

// A key index that does not hold its rows: the run is the full tool's, which reads the volume.
TEST(QuickType, TrustsNoKeyIndexThatDoesNotHold) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.sqlite"));
    writeDictionary(path);
    const std::vector<std::string> args{"--db", path.toStdString(), "аз"};
    // Shows that the file is answered while intact, so the refusal at the end can only come from
    // the changed key.
    ASSERT_TRUE(quickRun(args).has_value());
    const QString copy = dir.filePath(QStringLiteral("e.sqlite"));
    ASSERT_TRUE(QFile::copy(path, copy));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.toUtf8().constData(), &db), SQLITE_OK);
    // Only the key changes, the headword stays. SQLite keeps an index in step with its column, so
    // index and table still agree with each other, and only comparing key with headword shows the
    // damage. The row is not the one typed, "аз", but one that begins with it.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE a SET key = x'0430' WHERE ogl = 'азот'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(quickRun({"--db", copy.toStdString(), "аз"}).has_value());
}

// The shipped dictionary: headwords of every volume typed letter by letter, in capitals every
// other run, an Enter after each, ten a run.
TEST(QuickType, AgreesWithTheFullToolOnTheShippedDictionary) {
    const std::string shipped = TARVEL_DEFAULT_DICTIONARY;
    if (shipped.empty() || !QFile::exists(QString::fromStdString(shipped)))
        GTEST_SKIP() << "this build makes no default dictionary";
    sqlite3* db = nullptr;
    // Read-only, so the test cannot change the dictionary or create a file in its place.
    ASSERT_EQ(sqlite3_open_v2(shipped.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const std::vector<std::string> volumes = volumeNames(db);
    ASSERT_FALSE(volumes.empty());
    std::vector<QString> words;
    for (const std::string& volume : volumes) {
        // A thin sample from each volume: rows 997, 1994, 2991 and so on, and nothing from a
        // volume whose row numbers stay below 997. The name is quoted into the text because SQLite
        // binds values, not table names.
        const std::string sql = "SELECT ogl FROM \"" + volume + "\" WHERE rowid % 997 = 0";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        // A null headword gives a null pointer and is passed over. The text belongs to the
        // statement and lasts only until the next step, so it is copied into a QString at once.
        while (sqlite3_step(st) == SQLITE_ROW)
            if (const auto* text = sqlite3_column_text(st, 0))
                words.push_back(QString::fromUtf8(reinterpret_cast<const char*>(text)));
        // The next volume reuses the same variable, and sqlite3_close refuses a connection that
        // still has statements open.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // An almost empty sample would let the loop below pass without having compared much.
    ASSERT_GT(words.size(), 100U);

    std::size_t runs = 0;
    // The last run takes what is left: 25 words would make runs of 10, 10 and 5.
    for (std::size_t at = 0; at < words.size(); at += 10, ++runs) {
        // After "--" a headword that begins with a hyphen is a text and no option. It also puts
        // the first text typed at args[3], which the messages below print.
        std::vector<std::string> args{"--db", shipped, "--"};
        for (std::size_t i = at; i < std::min(words.size(), at + 10); ++i) {
            const QString word = runs % 2 ? words[i].toUpper() : words[i];
            // Each longer beginning is a text of its own: "ёж" adds "ё", "ёж" and then the empty
            // text. Lengths are in UTF-16 units, so a separate stress mark is a step of its own.
            for (qsizetype n = 1; n <= word.size(); ++n)
                args.push_back(word.left(n).toStdString());
            args.emplace_back();
        }
        const std::optional<Answer> answer = quickRun(args);
        // Unlike the cases above, no run may be left to the full tool here, and the first that is,
        // or that differs, ends the test.
        ASSERT_TRUE(answer.has_value()) << args[3];
        const Answer expected = full(args);
        ASSERT_EQ(answer->out, expected.out) << args[3] << " ...";
        ASSERT_EQ(answer->status, expected.status);
    }
}

} // namespace
