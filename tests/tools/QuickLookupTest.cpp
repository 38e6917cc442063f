// SPDX-License-Identifier: GPL-3.0-or-later
// The quick look-up answers exactly as the full tool would, or leaves the answer to it.
#include "QueryCommands.h"
#include "QuickLookup.h"
#include "InputLine.h"
#include "lookup/Cp1251.h"
#include "lookup/SearchFlow.h"
#include "store/ChooseVolume.h"
#include "SqliteFixture.h"
#include "StoreWriter.h"
#include "lookup/DatabaseLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the same command-line arguments through the quick look-up and through the full query
// command inside one process, then compares output and exit status. The quick side may decline by
// giving no value, so the tables state for each case whether an answer is due; without that, a
// look-up that declined everything would pass. Dictionaries are written afresh into temporary
// folders, and some are then altered through plain SQLite before both sides open them. The full
// command's result is gathered in a small record of status and two texts. The last test compares
// paths and search folders, with environment variables set for one case at a time.
struct Full {
    int status;
    std::string out;
    std::string err;
};

QStringList listOf(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    return list;
}

Full full(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = query::lookup(listOf(args), in, out, err);
    return {status, out.str(), err.str()};
}

// Standard input and output of a test's run.
class TestIo final : public quick::Io {
public:
    explicit TestIo(std::string input) : input_(std::move(input)) {}
    bool out(std::string_view text) override {
        out_ += text;
        return true;
    }
    void err(std::string_view text) override { err_ += text; }
    long read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, input_.size() - at_);
        input_.copy(buffer, n, at_);
        at_ += n;
        return long(n);
    }
    bool mayWait() override { return false; }
    bool flush() override { return true; }
    std::string rest() const { return input_.substr(at_); }

    std::string out_, err_;

private:
    std::string input_;
    std::size_t at_ = 0;
};

// A run of the quick look-up, the full tool going on where it hands over, as the program runs
// them; nothing when the quick look-up leaves the whole run to the full tool.
struct Quick : Full {
    bool handedOver = false;
};
std::optional<Quick> quickRun(const std::vector<std::string>& args, const std::string& input = {}) {
    const std::optional<quick::Environment> env = quick::Environment::current();
    EXPECT_TRUE(env.has_value());
    TestIo io(input);
    bool handedOver = false;
    const std::optional<int> status = quick::lookup(args, *env, io, [&](const quick::Standing& at) {
        handedOver = true;
        std::istringstream in(at.pending + io.rest());
        std::ostringstream out, err;
        const query::LookupStanding standing{qsizetype(at.operand), at.inInput, at.first, at.status,
                                             QString::fromStdString(at.volume)};
        const int resumed = query::lookup(listOf(args), in, out, err, &standing);
        io.out_ += out.str();
        io.err_ += err.str();
        return resumed;
    });
    if (!status)
        return std::nullopt;
    Quick q;
    q.status = *status;
    q.out = io.out_;
    q.err = io.err_;
    q.handedOver = handedOver;
    return q;
}

void writeDictionary(const QString& path) {
    StoreWriter w(path);
    const auto volume = [&w](const char* name,
                             std::initializer_list<std::pair<const char*, const char*>> rows) {
        w.beginVolume(QString::fromLatin1(name));
        for (const auto& [headword, entry] : rows)
            w.insert(QString::fromUtf8(headword),
                     entry ? std::optional<QString>(QString::fromUtf8(entry)) : std::nullopt);
    };
    volume("a", {{"ад", "ад — первый"},
                 {"Ад", "Ад — с большой"},
                 {"ад", "ад — второй"},
                 {"абажур", "абажур …"},
                 {"аз", nullptr},
                 {"аист", ""},
                 {"акт", "акт \"в кавычках\"\\\tтаб\x01\nвторая строка\r\nтретья"},
                 {"5-й", "пятый"}});
    volume("e", {{"еж", "еж …"}, {"ель", "ель …"}});
    volume("b", {{"берег",
                  "бе́рег — сущ.\nед.: бе́рег, бе́рега; местн. берегу́\nмн.: берега́; cafe\xCC\x81"}});
    volume("yo", {{"ёж", "ёж …"}, {"ёлка", "ёлка …"}});
    volume("n1", {{"непосредственный", "непосредственный …"}});
    volume("a1", {{"аэ’ро", "аэ’ро …"}});
    volume("o", {{"о’кей", "о’кей …"}});
    volume("o1", {{"окно", "окно …"}});
    w.commit();
}

// Every case the full tool answers from its point look-up, and many it answers otherwise: the
// quick look-up gives the same bytes and status, or nothing.
TEST(QuickLookup, AnswersAsTheFullToolOrLeavesItToIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string keyed = dir.filePath(QStringLiteral("keyed.sqlite")).toStdString();
    writeDictionary(QString::fromStdString(keyed));

    SqliteFixture plain; // a file of another program: no key column
    plain.volume("a", {"ад"});
    const std::string wal = dir.filePath(QStringLiteral("wal.sqlite")).toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(keyed), QString::fromStdString(wal)));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(wal.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // A name the full tool would read as another: its bytes are no UTF-8.
    const std::string unreadable = dir.path().toStdString() + "/\xff.sqlite";
    ASSERT_EQ(std::system(("cp '" + keyed + "' '" + unreadable + "'").c_str()), 0);

    const struct {
        const char* name;
        std::vector<std::string> args;
        bool answered;
    } cases[] = {
        {"equal keys: the small letter, then the file's first", {"--db", keyed, "ад"}, true},
        {"null and empty entries", {"--db", keyed, "АД", "аз", "аист"}, true},
        {"entry with quotes, tabs, controls and line breaks", {"--db", keyed, "акт"}, true},
        // A file without a form index borrows the default one's for the readings of JSON.
        {"JSON without a form index", {"--db", keyed, "--json", "акт", "аз", "аист"}, false},
        {"е and ё in their volumes", {"--db", keyed, "ёж", "ЕЖ", "ель", "ЁЛКА"}, true},
        {"volumes switched and back", {"--db=" + keyed, "ад", "НЕПОСРЕДСТВЕННЫЙ", "абажур"}, true},
        {"words after --", {"--db", keyed, "--", "окно", "абажур"}, true},
        // What only begins a headword is answered as a prefix, by the full tool.
        {"a prefix", {"--db", keyed, "ад", "5"}, true},
        {"a prefix with --prefix", {"--db", keyed, "--prefix", "аб"}, true},
        {"a headword its volume does not hold", {"--db", keyed, "5-й"}, true},
        {"stress marks", {"--db", keyed, "берег", "абажур"}, true},
        {"without stress marks", {"--db", keyed, "--plain", "берег", "абажур"}, true},
        {"a word with a stress mark", {"--db", keyed, "бе́рег"}, true},
        {"the open volume has no such word", {"--db", keyed, "непосредственный", "5"}, true},
        {"a word outside the letters", {"--db", keyed, "о’кей"}, true},
        {"a headword outside the letters", {"--db", keyed, "аэ"}, true},
        {"a miss", {"--db", keyed, "ад", "зз"}, true},
        {"a form of a headword, or nothing", {"--db", keyed, "ада"}, true},
        {"standard input", {"--db", keyed, "-"}, true},
        {"an empty word", {"--db", keyed, ""}, true},
        {"no word", {"--db", keyed}, false},
        {"no file after --db", {"ад", "--db"}, false},
        {"help", {"--db", keyed, "ад", "--help"}, false},
        {"an unknown option", {"--db", keyed, "--bogus", "ад"}, false},
        {"a file without keys", {"--db", plain.path().toStdString(), "ад"}, false},
        {"a file in write-ahead-log mode", {"--db", wal, "ад"}, false},
        {"a file name that is no UTF-8", {"--db", unreadable, "ад"}, false},
        {"a missing file",
         {"--db", dir.filePath(QStringLiteral("none")).toStdString(), "ад"},
         false},
    };
    for (const auto& c : cases) {
        const std::optional<Quick> answer = quickRun(c.args);
        EXPECT_EQ(answer.has_value(), c.answered) << c.name;
        if (!answer)
            continue;
        const Full expected = full(c.args);
        EXPECT_EQ(answer->out, expected.out) << c.name;
        EXPECT_EQ(answer->err, expected.err) << c.name;
        EXPECT_EQ(answer->status, expected.status) << c.name;
    }
}

// A volume "a" that cannot be read fails the full tool before any word: never answered here.
TEST(QuickLookup, LeavesAFileWhoseFirstVolumeFailsToTheFullTool) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.sqlite"));
    {
        StoreWriter w(path);
        w.beginVolume(QStringLiteral("a"));
        w.insert(QStringLiteral("ад"), QStringLiteral("ад …"));
        w.beginVolume(QStringLiteral("n2"));
        w.insert(QStringLiteral("нос"), QStringLiteral("нос …"));
        w.commit();
    }
    const std::vector<std::string> args{"--db", path.toStdString(), "нос"};
    ASSERT_TRUE(quickRun(args).has_value());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "ALTER TABLE a RENAME COLUMN baza TO other", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    EXPECT_FALSE(quickRun(args).has_value());
    EXPECT_EQ(full(args).status, 2);
}

// Files whose keys or index say otherwise than their rows, or whose volume "a" is past the
// limits: the quick look-up leaves each to the full tool, or answers as it does.
TEST(QuickLookup, TrustsNoKeyOrIndexItHasNotChecked) {
    const struct {
        const char* name;
        std::vector<std::string> sql;
        const char* word;
        bool answered;
        const char* out; // the full tool's output
    } cases[] = {
        {"a key missing",
         {"UPDATE a SET key = NULL WHERE ogl = 'абажур'"},
         "абажур",
         false,
         "абажур\n  абажур …\n"},
        {"a key of another headword",
         {"UPDATE a SET key = (SELECT key FROM a WHERE ogl = 'акт') WHERE ogl = 'абажур'"},
         "абажур",
         false,
         "абажур\n  абажур …\n"},
        {"a key stored as text",
         {"UPDATE a SET key = CAST(key AS TEXT) WHERE ogl = 'абажур'"},
         "абажур",
         false,
         "абажур\n  абажур …\n"},
        {"an index without a row",
         {"DROP INDEX \"a key\"", "CREATE INDEX \"a key\" ON a(key) WHERE ogl <> 'абажур'",
          "PRAGMA writable_schema = ON",
          "UPDATE sqlite_schema SET sql = 'CREATE INDEX \"a key\" ON a(key)' WHERE name = 'a key'"},
         "абажур",
         false,
         "абажур\n  абажур …\n"},
        // Three rows of "ад", the file's first to be found.
        {"a column named rowid",
         {"UPDATE a SET ogl = 'ад' WHERE ogl = 'Ад'", "ALTER TABLE a ADD COLUMN rowid INTEGER",
          "UPDATE a SET rowid = -_rowid_"},
         "ад",
         true,
         "ад\n  ад — первый\n"},
        // Past the limits the full tool answers from the volume read as the window reads it,
        // the long text cut, the long headword left out.
        {"an entry text past the limit",
         {"INSERT INTO a(ogl, baza, key) SELECT 'ая', replace(hex(zeroblob(600000)), '00', 'ю'), "
          "NULL"},
         "ад",
         false,
         "ад\n  ад — первый\n"},
        {"a headword past the limit",
         {"UPDATE a SET ogl = 'ая' || replace(hex(zeroblob(600)), '00', 'я') WHERE ogl = 'аист'"},
         "ад",
         false,
         "ад\n  ад — первый\n"},
        // Rows numbered as if the index held a billion: never made room for, never read; the
        // full tool builds the index anew from the volumes, as for any damaged one.
        {"a row of the headword index far past the others",
         {"INSERT INTO headword_index(rowid, data) VALUES (1000000000, zeroblob(10))"},
         "ад",
         false,
         "ад\n  ад — первый\n"},
        {"an entry computed at every reading",
         {"ALTER TABLE a ADD COLUMN text TEXT GENERATED ALWAYS AS (printf('%.*c', 300000000, "
          "'x')) VIRTUAL",
          "ALTER TABLE a RENAME COLUMN baza TO stored", "ALTER TABLE a RENAME COLUMN text TO baza"},
         "ад",
         false,
         ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("d.sqlite")).toStdString();
        writeDictionary(QString::fromStdString(path));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        for (const std::string& sql : c.sql)
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << c.name << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        const std::vector<std::string> args{"--db", path, c.word};
        const std::optional<Quick> answer = quickRun(args);
        EXPECT_EQ(answer.has_value(), c.answered) << c.name;
        const Full expected = full(args);
        EXPECT_EQ(expected.out, c.out) << c.name;
        EXPECT_EQ(expected.status, *c.out ? 0 : 2) << c.name;
        if (answer) {
            EXPECT_EQ(answer->out, expected.out) << c.name;
        }
    }
}

// The shipped dictionary, words from every volume: whole headwords, half of them in capitals,
// ten a run. Most runs are answered, and each as the full tool answers it: a run in text with a
// headword read first as a form of another (пила as пить) goes to the full tool, whose line
// "... is a form of ..." speaks the user's language, one run in seven or so.
TEST(QuickLookup, AgreesWithTheFullToolOnTheShippedDictionary) {
    const std::string shipped = TARVEL_DEFAULT_DICTIONARY;
    if (shipped.empty() || !QFile::exists(QString::fromStdString(shipped)))
        GTEST_SKIP() << "this build makes no default dictionary";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(shipped.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> words;
    sqlite3_stmt* st = nullptr;
    const std::vector<std::string> volumes = volumeNames(db);
    ASSERT_FALSE(volumes.empty());
    for (const std::string& volume : volumes) {
        const std::string sql =
            "SELECT ogl FROM \"" + volume + "\" WHERE rowid % 251 = 0 AND ogl <> ''";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        for (int i = 0; sqlite3_step(st) == SQLITE_ROW; ++i) {
            const QString headword =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            words.push_back((i % 2 ? headword : headword.toUpper()).toStdString());
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    ASSERT_GT(words.size(), 500U);

    size_t runs = 0, answered = 0;
    for (size_t at = 0; at < words.size(); at += 10, ++runs) {
        std::vector<std::string> args{"--db", shipped};
        if (runs % 2)
            args.push_back("--json");
        if (runs % 3 == 0)
            args.push_back("--plain");
        args.insert(args.end(), words.begin() + long(at),
                    words.begin() + long(std::min(words.size(), at + 10)));
        const std::optional<Quick> answer = quickRun(args);
        if (!answer || answer->handedOver)
            continue;
        ++answered;
        const Full expected = full(args);
        ASSERT_EQ(answer->out, expected.out) << args[2] << " ...";
        ASSERT_EQ(answer->err, expected.err) << args[2] << " ...";
        ASSERT_EQ(answer->status, expected.status);
    }
    EXPECT_GT(answered, runs * 4 / 5) << answered << " of " << runs;
}

// Running text says its words again and again, and a word said again is answered from what the
// run kept of it: the same bytes as its first time, among other words and after them, with the
// forms of one headword sharing its entry.
TEST(QuickLookup, AnswersAWordSaidAgainAsItsFirstTime) {
    const std::string shipped = TARVEL_DEFAULT_DICTIONARY;
    if (shipped.empty() || !QFile::exists(QString::fromStdString(shipped)))
        GTEST_SKIP() << "this build makes no default dictionary";
    // A form of two headwords, one read first as another's form (было), forms of one headword
    // (дом, дома), a stressed entry, a miss, a word spelt with a stress mark.
    const std::string words = "дома\nдом\nбыло\nберег\nзззз\nДома\nбе́рег\nмне\nбыло\n"
                              "дома\nзззз\nмне\nдом\nберег\n";
    const std::vector<std::vector<std::string>> flags = {
        {}, {"--plain"}, {"--json"}, {"--plain", "--json"}, {"--prefix"}};
    for (const std::vector<std::string>& f : flags) {
        std::vector<std::string> args{"--db", shipped};
        args.insert(args.end(), f.begin(), f.end());
        std::string name;
        for (const std::string& a : f)
            name += a + " ";
        for (const std::vector<std::string>& operands :
             {std::vector<std::string>{"-"}, {"мне", "-", "дома", "-"}}) {
            std::vector<std::string> run = args;
            run.insert(run.end(), operands.begin(), operands.end());
            const std::optional<Quick> answer = quickRun(run, words);
            ASSERT_TRUE(answer.has_value()) << name;
            EXPECT_FALSE(answer->handedOver) << name;
            const Full expected = full(run, words);
            EXPECT_EQ(answer->out, expected.out) << name << operands.size();
            EXPECT_EQ(answer->err, expected.err) << name << operands.size();
            EXPECT_EQ(answer->status, expected.status) << name << operands.size();
        }
    }
}

// The headwords no volume can hold (в-третьих, г-жа, о'кей), which the window's list never
// shows: a look-up of the whole word finds each, the quick look-up as the full tool.
TEST(QuickLookup, ReachesTheHeadwordsNoVolumeHolds) {
    const std::string shipped = TARVEL_DEFAULT_DICTIONARY;
    if (shipped.empty() || !QFile::exists(QString::fromStdString(shipped)))
        GTEST_SKIP() << "this build makes no default dictionary";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(shipped.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ogl, baza FROM unrouted", -1, &st, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, std::string>> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_GE(rows.size(), 17U);

    for (const auto& [headword, entry] : rows) {
        SCOPED_TRACE(headword);
        const std::vector<std::string> args{"--db", shipped, headword};
        const Full expected = full(args);
        EXPECT_EQ(expected.status, 0) << expected.err;
        // The headword, then its entry text, each line indented.
        std::string indented = "  " + entry;
        for (size_t at = indented.find('\n'); at != std::string::npos;
             at = indented.find('\n', at + 1))
            indented.insert(at + 1, "  ");
        EXPECT_EQ(expected.out, headword + "\n" + indented + "\n");
        if (const std::optional<Quick> answer = quickRun(args)) {
            EXPECT_EQ(answer->out, expected.out);
            EXPECT_EQ(answer->status, expected.status);
        }
    }
}

} // namespace

namespace {

// `suggest` without Qt prints what the full tool prints, text and JSON, a word without any
// suggestion and a word longer than the window looks at among them.
// What the window's search flow routes a line of `route`'s input to (the Qt reading of its
// bytes), as `route` prints it.
std::string windowRoute(std::string line, bool raw) {
    if (line.size() > input_line::kMaxBytes)
        line = std::string(input_line::headOf(line));
    else if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return "\n";
    if (raw) {
        cp1251::lowercaseInPlace(line);
        const std::optional<std::string_view> volume = ChooseVolume(line);
        return std::string(volume ? *volume : "-") + '\n';
    }
    const lookup::search_flow::Route r =
        lookup::search_flow::route(lookup::search_flow::composed(QString::fromUtf8(line)));
    return (r.looks && !r.volume.isEmpty() ? r.volume.toStdString() : std::string("-")) + '\n';
}

// The routing of texts without Qt, the program's and the full tool's, is the window's, for any
// bytes: text that is not UTF-8 is read as the Qt programs read it.
TEST(QuickRoute, RoutesAsTheWindow) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {"words of every letter, capitals, a hyphen and signs",
         {},
         "а\nаб\nАН\nпо-моему\nпри\nпро\nпр-\nёж\nЁж\nзё\nq\n1\n-\n \n#\nа#\n"},
        {"empty lines, CR LF, no line break at the end", {}, "\n\r\nпол\r\n\nпом"},
        {"marks: a stress mark, a decomposed ё, a character past the code page",
         {},
         "пе\xcc\x81л\nе\xcc\x88ж\nа\xf0\x9f\x98\x80б\n\xf0\x9f\x98\x80аб\n"},
        {"a line over the limit, routed by its head",
         {},
         "пол" + std::string(100000, 'x') + "\nпом\n"},
        {"bytes of the code page with --cp1251", {"--cp1251"}, "\xef\xee\x2d\xec\n\xc0\n"},
        {"no UTF-8", {}, "пол\n\xff\xfe\xd0\xb0\n\xd0\xbf\xd0\nп\xd0\xbf\n\xd0\n"},
        {"a NUL", {}, "пол\nа" + std::string(1, '\0') + "б\nп" + std::string(1, '\0') + "\n"},
        {"byte order marks", {}, "\xef\xbb\xbfпом\n\xef\xbb\xbf\nп\xef\xbb\xbfо\n"},
    };
    for (const auto& c : cases) {
        std::string expected;
        std::istringstream lines(c.input);
        for (std::string line; std::getline(lines, line);)
            expected += windowRoute(line, !c.args.empty());
        TestIo io(c.input);
        const std::optional<int> status = quick::route(c.args, io);
        ASSERT_TRUE(status.has_value()) << c.name;
        EXPECT_EQ(io.out_, expected) << c.name;
        EXPECT_EQ(io.err_, "") << c.name;
        EXPECT_EQ(*status, 0) << c.name;
        std::istringstream in(c.input);
        std::ostringstream out, err;
        EXPECT_EQ(query::route(listOf(c.args), in, out, err), 0) << c.name;
        EXPECT_EQ(out.str(), expected) << c.name;
    }
    // Help and usage errors are the full tool's.
    TestIo io("пол\n");
    EXPECT_FALSE(quick::route({"--bogus"}, io));
    EXPECT_FALSE(quick::route({"--help"}, io));
    EXPECT_EQ(io.rest(), "пол\n");
}

TEST(QuickSuggest, AnswersAsTheFullTool) {
    const std::string shipped = TARVEL_DEFAULT_DICTIONARY;
    if (shipped.empty() || !QFile::exists(QString::fromStdString(shipped)))
        GTEST_SKIP() << "this build makes no default dictionary";
    const std::optional<quick::Environment> env = quick::Environment::current();
    ASSERT_TRUE(env.has_value());
    const std::vector<std::string> words{"карова", "мне",    "чтото", "ъъъъъъъъъъъъ",       "еж",
                                         "бе́рег",  "ПРИВЕТ", "было",  std::string(120, 'a')};
    for (const bool json : {false, true}) {
        std::vector<std::string> args{"--db", shipped};
        if (json)
            args.push_back("--json");
        args.insert(args.end(), words.begin(), words.end());
        TestIo io({});
        const std::optional<int> status = quick::suggest(args, *env, io);
        ASSERT_TRUE(status.has_value()) << json;
        std::ostringstream out, err;
        const int expected = query::suggest(listOf(args), out, err);
        EXPECT_EQ(*status, expected) << json;
        EXPECT_EQ(io.out_, out.str()) << json;
        EXPECT_EQ(io.err_, err.str()) << json;
    }
    // What it does not read is the full tool's, from the start.
    TestIo io({});
    EXPECT_FALSE(quick::suggest({"--db", shipped, "--bogus", "кот"}, *env, io).has_value());
    EXPECT_FALSE(quick::suggest({"--db", shipped, std::string("к\0т", 3)}, *env, io).has_value());
    EXPECT_TRUE(io.out_.empty());
}

} // namespace
