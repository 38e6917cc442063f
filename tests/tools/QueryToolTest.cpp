// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-query as scripts use it: exact output, exit status, one line on standard error.
#include "SpellingFixture.h"
#include "lexicon/SlipModel.h"
#include "SqliteFixture.h"
#include "StoreWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <dawgdic/dictionary.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Outcome {
    int status;
    QByteArray out;
    QByteArray err;
};

Outcome query(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(TARVEL_QUERY), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

void execOn(const QString& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Makes the file as another program would write it: no key column and no key index.
void withoutKeys(const QString& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const auto run = [&](const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    };
    std::vector<std::pair<std::string, std::string>> keyed; // table, index
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT tbl_name, name FROM sqlite_schema WHERE type = 'index'", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        keyed.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    for (const auto& [table, index] : keyed)
        run("DROP INDEX \"" + index + "\"; ALTER TABLE \"" + table + "\" DROP COLUMN key");
    sqlite3_close(db);
    ASSERT_FALSE(keyed.empty());
}

TEST(QueryTool, RouteReadsUtf8OrRawBytes) {
    const Outcome utf8 =
        query({QStringLiteral("route")}, QByteArray("пол\nа\n\nПО-МОЕМУ\nЁлка\nq\n"));
    EXPECT_EQ(utf8.status, 0);
    EXPECT_EQ(utf8.out, "p1\n-\n\np2\nyo\n-\n");
    // The same texts as Windows-1251 bytes.
    const Outcome raw = query(
        {QStringLiteral("route"), QStringLiteral("--cp1251")},
        QByteArray("\xef\xee\xeb\n\xe0\n\n\xcf\xce-\xcc\xce\xc5\xcc\xd3\n\xa8\xeb\xea\xe0\nq\n"));
    EXPECT_EQ(raw.out, utf8.out);
}

class QueryOnDictionary : public testing::Test {
protected:
    void SetUp() override {
        db.volume("a", {"а-ля", "абажур", "абрикос", "авось", "ад", "адрес", "аж", "азот", "аист"});
        db.volume("ya", {"яблоко"});
        db.exec("UPDATE a SET baza = 'строка один\nстрока два' WHERE ogl = 'абрикос'");
    }
    SqliteFixture db;
};

TEST_F(QueryOnDictionary, TypeReplaysTheSearchBox) {
    const Outcome r = query({QStringLiteral("type"), QStringLiteral("--db"), db.path(),
                             QStringLiteral("ад"), QStringLiteral(""), QStringLiteral("яб"),
                             QStringLiteral("zz"), QStringLiteral("ош")});
    EXPECT_EQ(r.status, 0);
    const QByteArray f = db.path().toUtf8();
    EXPECT_EQ(
        r.out,
        "{\"text\":null,\"volume\":\"a\",\"open\":true,\"current\":\"а-ля\",\"list\":[\"а-ля\","
        "\"абажур\",\"абрикос\",\"авось\",\"ад\",\"адрес\",\"аж\"],\"error\":null}\n"
        "{\"text\":\"ад\",\"volume\":\"a\",\"open\":true,\"current\":\"ад\",\"list\":[\"абажур\","
        "\"абрикос\",\"авось\",\"ад\",\"адрес\",\"аж\",\"азот\"],\"error\":null}\n"
        "{\"text\":\"\",\"volume\":\"a\",\"open\":true,\"current\":\"ад\",\"list\":[\"абажур\","
        "\"абрикос\",\"авось\",\"ад\",\"адрес\",\"аж\",\"азот\"],\"error\":null}\n"
        "{\"text\":\"яб\",\"volume\":\"ya\",\"open\":true,\"current\":\"яблоко\",\"list\":["
        "\"яблоко\"],"
        "\"error\":null}\n"
        "{\"text\":\"zz\",\"volume\":\"ya\",\"open\":true,\"current\":\"яблоко\",\"list\":["
        "\"яблоко\"],"
        "\"error\":null}\n"
        "{\"text\":\"ош\",\"volume\":\"o2\",\"open\":false,\"current\":null,\"list\":[],\"error\":"
        "\"ADOTable1: Volume \\\"o2\\\" is not in the dictionary " +
            f + ".\"}\n");
}

TEST_F(QueryOnDictionary, LookupPrintsEntriesAndTellsMisses) {
    const Outcome found = query({QStringLiteral("lookup"), QStringLiteral("--db"), db.path(),
                                 QStringLiteral("АБРИКОС"), QStringLiteral("яблоко")});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "абрикос\n  строка один\n  строка два\n\nяблоко\n  яблоко …\n");
    EXPECT_EQ(found.err, "");
    // What the window's list shows for a text that only begins a headword, when asked for.
    const Outcome prefixes =
        query({QStringLiteral("lookup"), QStringLiteral("--prefix"), QStringLiteral("--db"),
               db.path(), QStringLiteral("АБР"), QStringLiteral("яб")});
    EXPECT_EQ(prefixes.status, 0);
    EXPECT_EQ(prefixes.out, found.out);

    const Outcome missed =
        query({QStringLiteral("lookup"), QStringLiteral("--json"), QStringLiteral("--db"),
               db.path(), QStringLiteral("ад"), QStringLiteral("ъ")});
    EXPECT_EQ(missed.status, 1);
    EXPECT_EQ(missed.out,
              "{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"ад …\",\"via\":\"headword\","
              "\"readings\":[]}\n"
              "{\"word\":\"ъ\",\"headword\":null,\"entry\":null,\"via\":null}\n");
}

// "-" reads the words from standard input, one a line, where the arguments stand: the same
// output as the words given as arguments, in order with the words around it.
TEST_F(QueryOnDictionary, LookupReadsWordsFromStandardInput) {
    const QStringList db_{QStringLiteral("lookup"), QStringLiteral("--db"), db.path()};
    const struct {
        const char* name;
        QStringList operands;
        QByteArray input;
        QStringList sameAs; // the same look-up with arguments only
    } cases[] = {
        {"lines",
         {QStringLiteral("-")},
         "АБР\nяб\nад\n",
         {QStringLiteral("АБР"), QStringLiteral("яб"), QStringLiteral("ад")}},
        {"last line without newline, CRLF",
         {QStringLiteral("-")},
         "яб\r\nад",
         {QStringLiteral("яб"), QStringLiteral("ад")}},
        {"between arguments",
         {QStringLiteral("аж"), QStringLiteral("-"), QStringLiteral("аист")},
         "яб\n",
         {QStringLiteral("аж"), QStringLiteral("яб"), QStringLiteral("аист")}},
        {"a miss and an empty line",
         {QStringLiteral("-")},
         "ад\n\nъ\nяб\n",
         {QStringLiteral("ад"), QString(), QStringLiteral("ъ"), QStringLiteral("яб")}},
        {"no input", {QStringLiteral("-")}, "", {}},
    };
    for (const auto& c : cases) {
        for (const QStringList& flags : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
            const Outcome piped = query(db_ + flags + c.operands, c.input);
            const Outcome given =
                c.sameAs.isEmpty() ? Outcome{0, {}, {}} : query(db_ + flags + c.sameAs);
            EXPECT_EQ(piped.status, given.status) << c.name;
            EXPECT_EQ(piped.out, given.out) << c.name;
            EXPECT_EQ(piped.err, given.err) << c.name;
        }
    }
    // Many words in one run, as scripts pass them.
    QByteArray many;
    for (int i = 0; i < 2000; ++i)
        many += i % 2 ? "яб\n" : "азо\n";
    const Outcome bulk =
        query(db_ + QStringList{QStringLiteral("--json"), QStringLiteral("-")}, many);
    EXPECT_EQ(bulk.status, 1); // "азо" only begins "азот"
    EXPECT_EQ(bulk.out.count('\n'), 2000);
    EXPECT_TRUE(bulk.out.endsWith(
        "{\"word\":\"яб\",\"headword\":\"яблоко\",\"entry\":\"яблоко …\",\"via\":\"prefix\"}\n"));
}

TEST(QueryTool, LookupReachesAHeadwordThroughItsForm) {
    const SpellingFixture db;
    const Outcome text = query({QStringLiteral("lookup"), QStringLiteral("--db"), db.path(),
                                QStringLiteral("пишущего"), QStringLiteral("Москвы")});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "пишущего is a form of писать: прич. действ. наст., род. ед.\n"
                        "писать\n  писать …\n\n"
                        "Москвы is a form of Москва: сущ., род. ед.\nМосква\n  Москва …\n");
    EXPECT_EQ(text.err, "");

    // A form of a word the volumes lack reaches nothing; a form is a form also where it begins
    // a longer headword (точно, точность); a text that only begins a headword is no find
    // unless --prefix asks for what the window's list shows.
    const QStringList words{QStringLiteral("пишущего"), QStringLiteral("летаю"),
                            QStringLiteral("точно"), QStringLiteral("точн")};
    const Outcome json = query(QStringList{QStringLiteral("lookup"), QStringLiteral("--json"),
                                           QStringLiteral("--db"), db.path()} +
                               words);
    EXPECT_EQ(json.status, 1);
    const QByteArray found =
        "{\"word\":\"пишущего\",\"headword\":\"писать\",\"entry\":\"писать …\","
        "\"via\":\"form\",\"labels\":\"прич. действ. наст., род. ед.\",\"readings\":[]}\n"
        "{\"word\":\"летаю\",\"headword\":null,\"entry\":null,\"via\":null}\n"
        "{\"word\":\"точно\",\"headword\":\"точный\",\"entry\":\"точный …\","
        "\"via\":\"form\",\"labels\":\"кр. прил. ср. ед.\",\"readings\":[]}\n"
        "{\"word\":\"точн\",\"headword\":\"точность\",\"entry\":\"точность "
        "…\",\"via\":\"prefix\"}\n";
    EXPECT_EQ(json.out, found);
    const Outcome prefix =
        query(QStringList{QStringLiteral("lookup"), QStringLiteral("--json"),
                          QStringLiteral("--prefix"), QStringLiteral("--db"), db.path()} +
              words.mid(2));
    EXPECT_EQ(prefix.status, 0);
    const Outcome plain = query(
        {QStringLiteral("lookup"), QStringLiteral("--db"), db.path(), QStringLiteral("точн")});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, "tarvel-query: \"точн\" is neither a headword nor a word form; the "
                         "first headword that begins with it is \"точность\" (--prefix shows "
                         "it)\n");
}

// The dictionary files of this program carry a key index in each volume, through which
// `lookup` finds a headword without reading the volume; a file without it (another program's,
// or an older one) is read volume by volume. Both give the same output, status and messages,
// also where the index cannot answer: a miss, a form, a volume that is missing or unreadable.
// Over a dictionary file of this program's, the commands a script runs most load no Qt: the
// loader, asked to tell each library it opens, names none of Qt's.
TEST(QueryTool, CommonCommandsRunWithoutQt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.sqlite"));
    {
        StoreWriter w(path);
        w.beginVolume(QStringLiteral("a"));
        for (const char* h : {"абажур", "ад", "Ад", "аз"})
            w.insert(QString::fromUtf8(h), QString::fromUtf8(h) + QStringLiteral(" …"));
        w.beginVolume(QStringLiteral("b"));
        w.insert(QStringLiteral("берег"), QStringLiteral("берег …"));
        w.commit();
    }
    const QString db = QStringLiteral("--db=") + path;
    const struct {
        const char* name;
        QStringList args;
        QByteArray input;
        QByteArray out;
    } cases[] = {
        {"lookup", {QStringLiteral("lookup"), db, QStringLiteral("ад")}, {}, "ад\n  ад …\n"},
        {"route", {QStringLiteral("route")}, "ад\nберег\n", "a\nb\n"},
        {"type",
         {QStringLiteral("type"), db, QStringLiteral("бе"), QStringLiteral("")},
         {},
         "{\"text\":null,\"volume\":\"a\",\"open\":true,\"current\":\"абажур\",\"list\":"
         "[\"абажур\",\"ад\",\"Ад\",\"аз\"],\"error\":null}\n"
         "{\"text\":\"бе\",\"volume\":\"b\",\"open\":true,\"current\":\"берег\",\"list\":"
         "[\"берег\"],\"error\":null}\n"
         "{\"text\":\"\",\"volume\":\"b\",\"open\":true,\"current\":\"берег\",\"list\":"
         "[\"берег\"],\"error\":null}\n"},
    };
    for (const auto& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TARVEL_QUERY), c.args);
        p.write(c.input);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000)) << c.name;
        const QByteArray err = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), 0) << c.name;
        EXPECT_EQ(p.readAllStandardOutput(), c.out) << c.name;
        EXPECT_TRUE(err.contains("calling init")) << c.name << ": LD_DEBUG told nothing";
        EXPECT_FALSE(err.contains("libQt6")) << c.name;
    }
}

TEST(QueryTool, LookupAnswersAlikeWithAndWithoutTheKeyIndex) {
    const auto words = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* w : list)
            out << QString::fromUtf8(w);
        return out;
    };
    const auto write = [](const QString& path, const std::function<void(StoreWriter&)>& fill) {
        StoreWriter w(path);
        fill(w);
        w.commit();
    };
    const auto volume = [](StoreWriter& w, const char* name,
                           std::initializer_list<const char*> hs) {
        w.beginVolume(QString::fromLatin1(name));
        for (const char* h : hs)
            w.insert(QString::fromUtf8(h), QString::fromUtf8(h) + QStringLiteral(" …"));
    };
    const struct {
        const char* name;
        std::function<void(const QString& path)> make; // the file with its key index
        QStringList operands;
        QByteArray input;
        int status;
    } cases[] = {
        {"hits, misses, forms and empty lines from standard input",
         {},
         {QStringLiteral("-")},
         "ёж\nЕЖ\nмос\nпишущего\n\nзз\nq\nточно\nСОБ\nа\nкор\nъ\nМОСКВЫ\nлетаю\nеже\nмол\n",
         1},
        // Answered by the program alone, without its full part, when the file has keys.
        {"hits given as arguments",
         {},
         words({"ёж", "ЕЖ", "москва", "СОБАКА", "корова", "молоко", "точность", "сабля"}),
         {},
         0},
        {"prefixes with --prefix",
         {},
         words({"--prefix", "мос", "СОБ", "кор", "мол", "точн", "сабл"}),
         {},
         0},
        {"a file without volume \"a\"",
         [&](const QString& path) {
             write(path, [&](StoreWriter& w) { volume(w, "ya", {"яблоко"}); });
         },
         words({"яб"}),
         {},
         2},
        {"a missing volume after hits",
         [&](const QString& path) {
             write(path, [&](StoreWriter& w) { volume(w, "a", {"абажур", "ад", "Ад", "ад"}); });
         },
         words({"АД", "аб", "ба", "ад"}),
         {},
         2},
        {"a volume whose entry text is not text",
         [&](const QString& path) {
             write(path, [&](StoreWriter& w) {
                 volume(w, "a", {"ад"});
                 w.exec("CREATE TABLE b(ogl TEXT, baza INTEGER, key BLOB)");
                 w.exec("CREATE INDEX \"b key\" ON b(key)");
             });
         },
         words({"ад", "бак"}),
         {},
         2},
    };
    for (const auto& c : cases) {
        for (const QStringList& flags : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
            const SpellingFixture spelling;
            const QString path =
                c.make ? spelling.dir() + QStringLiteral("/other.sqlite") : spelling.path();
            if (c.make)
                c.make(path);
            const QStringList args =
                QStringList{QStringLiteral("lookup"), QStringLiteral("--db"), path} + flags +
                c.operands;
            const Outcome keyed = query(args, c.input);
            EXPECT_EQ(keyed.status, c.status) << c.name << "\n" << keyed.err.toStdString();
            withoutKeys(path);
            const Outcome plain = query(args, c.input);
            EXPECT_EQ(keyed.status, plain.status) << c.name;
            EXPECT_EQ(keyed.out.toStdString(), plain.out.toStdString()) << c.name;
            EXPECT_EQ(keyed.err.toStdString(), plain.err.toStdString()) << c.name;
        }
    }
}

// A dictionary replaced while a batch runs is read anew from the next word on, its word indexes
// and its volumes together: what a word is and where the list finds it come from one file.
TEST(QueryTool, LookupMeetsAFileReplacedBetweenTwoWords) {
    const struct {
        const char* name;
        std::vector<const char*> steps; // words, and "!" where the file is replaced
        const char* out;
        int status;
    } cases[] = {
        {"a word of the open volume, then switches",
         {"ад", "!", "ад", "яблоко", "ад"},
         "{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"старое\",\"via\":\"headword\","
         "\"readings\":[]}\n"
         "{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"новое\",\"via\":\"headword\","
         "\"readings\":[]}\n"
         "{\"word\":\"яблоко\",\"headword\":\"яблоко\",\"entry\":\"новое\",\"via\":\"headword\","
         "\"readings\":[]}\n"
         "{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"новое\",\"via\":\"headword\","
         "\"readings\":[]}\n",
         0},
        // A headword only the new file has is a headword for its indexes too, not a prefix
        // that indexes read once would make of it.
        {"a word only the new file has",
         {"аб", "яблоко", "!", "аб"},
         "{\"word\":\"аб\",\"headword\":null,\"entry\":null,\"via\":null}\n"
         "{\"word\":\"яблоко\",\"headword\":\"яблоко\",\"entry\":\"старое\",\"via\":\"headword\","
         "\"readings\":[]}\n"
         "{\"word\":\"аб\",\"headword\":\"аб\",\"entry\":\"новое\",\"via\":\"headword\","
         "\"readings\":[]}\n",
         1},
        // Replaced twice: the second time while the full tool answers (the first change hands
        // the batch over to it).
        {"replaced twice",
         {"ад", "!", "ад", "!", "ад"},
         "{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"старое\",\"via\":\"headword\","
         "\"readings\":[]}\n"
         "{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"новое\",\"via\":\"headword\","
         "\"readings\":[]}\n"
         "{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"третье\",\"via\":\"headword\","
         "\"readings\":[]}\n",
         0},
    };
    for (const auto& c : cases) {
        for (const bool keyed : {true, false}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("spelling.sqlite"));
            const auto write = [&](int generation) {
                const QString entry = generation == 0   ? QStringLiteral("старое")
                                      : generation == 1 ? QStringLiteral("новое")
                                                        : QStringLiteral("третье");
                StoreWriter w(path);
                w.beginVolume(QStringLiteral("a"));
                if (generation > 0)
                    w.insert(QStringLiteral("аб"), entry);
                w.insert(QStringLiteral("ад"), entry);
                w.beginVolume(QStringLiteral("ya"));
                w.insert(QStringLiteral("яблоко"), entry);
                w.commit();
                if (!keyed)
                    withoutKeys(path);
            };
            int generation = 0;
            write(generation);
            QProcess p;
            p.start(QStringLiteral(TARVEL_QUERY),
                    {QStringLiteral("lookup"), QStringLiteral("--json"), QStringLiteral("--db"),
                     path, QStringLiteral("-")});
            QByteArray out;
            for (const char* step : c.steps) {
                if (std::string(step) == "!") {
                    write(++generation);
                    continue;
                }
                p.write(QByteArray(step) + '\n');
                const qsizetype lines = out.count('\n') + 1;
                while (out.count('\n') < lines && p.waitForReadyRead(30000))
                    out += p.readAllStandardOutput();
            }
            p.closeWriteChannel();
            p.waitForFinished(30000);
            out += p.readAllStandardOutput();
            EXPECT_EQ(p.exitCode(), c.status) << c.name;
            EXPECT_EQ(out.toStdString(), c.out) << c.name << (keyed ? ", with keys" : ", without");
        }
    }
}

TEST(QueryTool, SuggestPrintsWhatTheWindowOffers) {
    const SpellingFixture db;
    const Outcome text = query({QStringLiteral("suggest"), QStringLiteral("--db"), db.path(),
                                QStringLiteral("пишущего"), QStringLiteral("сабака"),
                                QStringLiteral("еж"), QStringLiteral("собака")});
    EXPECT_EQ(text.status, 1); // "собака" is a headword: nothing to offer
    EXPECT_EQ(text.out, "пишущего → писать, прич. действ. наст., род. ед.\n\n"
                        "собака\n\n"
                        "еж → ёж\n");
    EXPECT_EQ(text.err, "tarvel-query: no suggestion for \"собака\"\n");

    const Outcome json =
        query({QStringLiteral("suggest"), QStringLiteral("--json"), QStringLiteral("--db"),
               db.path(), QStringLiteral("москвы"), QStringLiteral("сабака")});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(
        json.out.toStdString(),
        std::string(
            "{\"word\":\"москвы\",\"miss\":false,\"suggestions\":[{\"text\":\"москвы → Москва, "
            "сущ., род. ед.\",\"kind\":\"form\",\"word\":\"москвы\",\"headword\":\"Москва\","
            "\"labels\":\"сущ., род. ед.\",\"cost\":0}]}\n"
            "{\"word\":\"сабака\",\"miss\":true,\"suggestions\":[{\"text\":\"собака\","
            "\"kind\":\"near\",\"word\":\"собака\",\"headword\":\"собака\",\"labels\":\"\","
            "\"cost\":") +
            std::to_string(lexicon::SlipModel::fitted().cost(lexicon::Slip::VowelAO)) + "}]}\n");

    // A text that only begins a headword is judged as a whole word: it is no word, so it is
    // offered what it may have meant, though it is no miss.
    const Outcome begins = query({QStringLiteral("suggest"), QStringLiteral("--json"),
                                  QStringLiteral("--db"), db.path(), QStringLiteral("собак")});
    EXPECT_EQ(begins.status, 0) << begins.err.toStdString();
    EXPECT_TRUE(begins.out.startsWith("{\"word\":\"собак\",\"miss\":false,\"suggestions\":[{"
                                      "\"text\":\"собака\",\"kind\":\"near\""))
        << begins.out.toStdString();
}

// A form index that cannot be read is told once, and the batch goes on with what the table
// answers, as the window does (where it only offers no forms); a word the index could not be
// asked about makes the status 2, not a plain miss.
TEST(QueryTool, ADamagedFormIndexIsToldOnceAndTheWordsGoOn) {
    const SpellingFixture fixture;
    execOn(fixture.path(), "UPDATE form_index SET data = x'544649310000'");
    const Outcome batch = query(
        {QStringLiteral("lookup"), QStringLiteral("--db"), fixture.path(), QStringLiteral("-")},
        "пишущего\nсобака\nзвук\nмолоко\n");
    EXPECT_EQ(batch.status, 2);
    EXPECT_EQ(batch.out, "собака\n  собака …\n\nмолоко\n  молоко …\n");
    EXPECT_EQ(batch.err.count('\n'), 3) << batch.err.toStdString(); // the index, two misses
    EXPECT_TRUE(batch.err.startsWith("tarvel-query: ")) << batch.err.toStdString();
    EXPECT_TRUE(batch.err.contains("no headword begins with \"пишущего\""));
    EXPECT_TRUE(batch.err.contains("no headword begins with \"звук\""));

    // Suggestions go on from the headwords.
    const Outcome near = query({QStringLiteral("suggest"), QStringLiteral("--db"), fixture.path(),
                                QStringLiteral("сабака")});
    EXPECT_EQ(near.status, 0);
    EXPECT_EQ(near.out, "собака\n");
    EXPECT_EQ(near.err.count('\n'), 1) << near.err.toStdString();
}

// Text typed with "е" and a combining diaeresis is looked up as "ё", by every command.
TEST(QueryTool, ReadsDecomposedLettersComposed) {
    const SpellingFixture fixture;
    const QString decomposed = QString::fromUtf16(u"е\u0308ж");
    const Outcome found =
        query({QStringLiteral("lookup"), QStringLiteral("--db"), fixture.path(), decomposed});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    EXPECT_EQ(found.out, "ёж\n  ёж …\n");
    const Outcome fromInput = query(
        {QStringLiteral("lookup"), QStringLiteral("--db"), fixture.path(), QStringLiteral("-")},
        decomposed.toUtf8() + "\n");
    EXPECT_EQ(fromInput.out, found.out);
    const Outcome offered = query({QStringLiteral("suggest"), QStringLiteral("--db"),
                                   fixture.path(), QString::fromUtf16(u"е\u0308жа")});
    const Outcome composed = query(
        {QStringLiteral("suggest"), QStringLiteral("--db"), fixture.path(), QStringLiteral("ёжа")});
    EXPECT_EQ(offered.out, composed.out);
}

// A word copied from an entry carries its stress marks; every command reads it as the word
// itself: the same volume, headword, form and suggestions as the word typed without them.
TEST(QueryTool, ReadsAPastedStressedWordAsTheWordItself) {
    const SpellingFixture fixture;
    const QString db = fixture.path();
    const struct {
        const char16_t* stressed;
        const char16_t* plain;
    } words[] = {
        {u"соба́ка", u"собака"},     // a headword
        {u"пи́шущего", u"пишущего"}, // a form of one
        {u"саба́ка", u"сабака"},     // a miss with suggestions
        {u"Москва́", u"Москва"},
    };
    for (const auto& w : words) {
        const QString stressed = QString::fromUtf16(w.stressed);
        const QString plain = QString::fromUtf16(w.plain);
        SCOPED_TRACE(plain.toStdString());
        for (const QStringList& command :
             {QStringList{QStringLiteral("lookup"), QStringLiteral("--db"), db},
              QStringList{QStringLiteral("lookup"), QStringLiteral("--json"),
                          QStringLiteral("--db"), db},
              QStringList{QStringLiteral("suggest"), QStringLiteral("--json"),
                          QStringLiteral("--db"), db}}) {
            const Outcome a = query(command + QStringList{stressed});
            const Outcome b = query(command + QStringList{plain});
            EXPECT_EQ(a.status, b.status) << command.join(u' ').toStdString();
            EXPECT_EQ(a.out, b.out) << command.join(u' ').toStdString();
            EXPECT_EQ(a.err, b.err) << command.join(u' ').toStdString();
        }
        const Outcome fromInput =
            query({QStringLiteral("lookup"), QStringLiteral("--db"), db, QStringLiteral("-")},
                  stressed.toUtf8() + "\n");
        EXPECT_EQ(fromInput.out,
                  query({QStringLiteral("lookup"), QStringLiteral("--db"), db, plain}).out);
        EXPECT_EQ(query({QStringLiteral("route")}, stressed.toUtf8() + "\n").out,
                  query({QStringLiteral("route")}, plain.toUtf8() + "\n").out);
        // The search box keeps the text as pasted; the table follows the word.
        const Outcome typed = query({QStringLiteral("type"), QStringLiteral("--db"), db, stressed});
        const Outcome typedPlain =
            query({QStringLiteral("type"), QStringLiteral("--db"), db, plain});
        EXPECT_EQ(QString::fromUtf8(typed.out).replace(stressed, plain),
                  QString::fromUtf8(typedPlain.out));
    }
}

// The entries as stored, stress marks and all; --plain drops the marks, and only those, in the
// quick look-up and in the full tool alike, text and JSON.
TEST(QueryTool, PlainDropsTheStressMarksOfTheEntries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spelling.sqlite"));
    {
        StoreWriter w(path);
        w.beginVolume(QStringLiteral("a"));
        w.insert(QStringLiteral("ад"),
                 QStringLiteral("ад — сущ. м. р.\nед.: ад, а́да, а́ду; местн. аду́"));
        w.beginVolume(QStringLiteral("b"));
        w.insert(QStringLiteral("берег"), QString::fromUtf16(u"бе́рег — café"));
        w.commit();
    }
    const QString stressed =
        QString::fromUtf16(u"ад\n  ад — сущ. м. р.\n  ед.: ад, а́да, а́ду; местн. аду́\n");
    const QString plain =
        QStringLiteral("ад\n  ад — сущ. м. р.\n  ед.: ад, ада, аду; местн. аду\n");
    const QStringList lookup{QStringLiteral("lookup"), QStringLiteral("--db"), path};
    const struct {
        const char* name;
        QStringList args;
        QByteArray input;
        QString out;
    } cases[] = {
        {"as stored", lookup + QStringList{QStringLiteral("ад")}, {}, stressed},
        {"plain", lookup + QStringList{QStringLiteral("--plain"), QStringLiteral("ад")}, {}, plain},
        {"plain, through the full tool",
         lookup + QStringList{QStringLiteral("--plain"), QStringLiteral("-")}, "ад\n", plain},
        {"plain JSON",
         lookup +
             QStringList{QStringLiteral("--json"), QStringLiteral("--plain"), QStringLiteral("ад")},
         {},
         QStringLiteral("{\"word\":\"ад\",\"headword\":\"ад\",\"entry\":\"ад — сущ. м. р.\\nед.: "
                        "ад, ада, аду; местн. аду\",\"via\":\"headword\",\"readings\":[]}\n")},
        {"a Latin acute stays",
         lookup + QStringList{QStringLiteral("--plain"), QStringLiteral("берег")},
         {},
         QString::fromUtf16(u"берег\n  берег — café\n")},
    };
    for (const auto& c : cases) {
        const Outcome o = query(c.args, c.input);
        EXPECT_EQ(o.status, 0) << c.name << ": " << o.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(o.out), c.out) << c.name;
    }
    const Outcome wrong =
        query({QStringLiteral("suggest"), QStringLiteral("--plain"), QStringLiteral("ад")});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains("unknown option --plain")) << wrong.err.toStdString();
}

// TARVEL_VOLUME_CACHE_MB takes decimal whole numbers; anything else is one line of warning and
// the default, never a number read some other way.
TEST(QueryTool, WarnsOnceOfACacheSizeThatIsNoWholeNumber) {
    const SpellingFixture fixture;
    const struct {
        const char* value;
        bool warned;
    } cases[] = {{"012", false}, {"0", false}, {"0xb", true},
                 {"abc", true},  {"-1", true}, {"99999999999", true}};
    for (const auto& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVEL_VOLUME_CACHE_MB"), QString::fromLatin1(c.value));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TARVEL_QUERY),
                {QStringLiteral("type"), QStringLiteral("--db"), fixture.path(),
                 QStringLiteral("соб"), QStringLiteral("мол"), QStringLiteral("соба")});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << c.value;
        const QByteArray err = p.readAllStandardError();
        if (c.warned)
            EXPECT_TRUE(err.startsWith("warning: TARVEL_VOLUME_CACHE_MB=\"") &&
                        err.count('\n') == 1)
                << c.value << ": " << err.toStdString();
        else
            EXPECT_EQ(err, "") << c.value;
    }
}

// Where the system has no /proc (a container, a chroot), the program's folder comes from the
// name it was started by: --help and --version answer, the dictionary beside the program is
// found, and nothing is looked for at the root of the file system. /proc is hidden in a mount
// namespace of the test's own, which needs root.
TEST(QueryTool, WorksWithoutProc) {
#ifdef TARVEL_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime reads /proc itself: run by the normal build";
#endif
    const auto hidden = [](const QStringList& command) {
        QProcess p;
        p.start(QStringLiteral("unshare"),
                QStringList{QStringLiteral("--mount"), QStringLiteral("--fork"),
                            QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount -t tmpfs none /proc && exec \"$@\""),
                            QStringLiteral("sh")} +
                    command);
        p.waitForFinished(60000);
        return Outcome{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                       p.readAllStandardOutput(), p.readAllStandardError()};
    };
    const Outcome probe = hidden(
        {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("test ! -e /proc/self/exe")});
    if (probe.status != 0)
        GTEST_SKIP() << "cannot hide /proc here (needs root and mount namespaces): "
                     << probe.err.toStdString();

    const QString program = QStringLiteral(TARVEL_QUERY);
    const QString folder = QFileInfo(program).absolutePath();
    const Outcome version = query({QStringLiteral("--version")});
    ASSERT_EQ(version.status, 0);
    const SpellingFixture fixture;
    const Outcome found = query({QStringLiteral("lookup"), QStringLiteral("--db"), fixture.path(),
                                 QStringLiteral("пишущего"), QStringLiteral("собака")});
    const struct {
        const char* how;
        QStringList command;
        Outcome expected;
    } cases[] = {
        {"by its path", {program, QStringLiteral("--version")}, version},
        {"by its name in PATH",
         {QStringLiteral("env"),
          QStringLiteral("PATH=") + folder + QStringLiteral(":/usr/bin:/bin"),
          QStringLiteral("tarvel-query"), QStringLiteral("--version")},
         version},
        {"a look-up",
         {program, QStringLiteral("lookup"), QStringLiteral("--db"), fixture.path(),
          QStringLiteral("пишущего"), QStringLiteral("собака")},
         found},
    };
    for (const auto& c : cases) {
        const Outcome r = hidden(c.command);
        EXPECT_EQ(r.status, c.expected.status) << c.how << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, c.expected.out) << c.how;
        EXPECT_EQ(r.err, c.expected.err) << c.how;
    }
    const Outcome help = hidden({program, QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_FALSE(help.out.isEmpty());
    EXPECT_FALSE(version.out.contains("\n    /\n"));
#ifdef TARVEL_WINDOW
    // The window program finds the same dictionary, never one at the root.
    const QString window = QStringLiteral(TARVEL_WINDOW);
    QProcess plain;
    plain.start(window, {QStringLiteral("--version")});
    ASSERT_TRUE(plain.waitForFinished(60000));
    const Outcome windowVersion = hidden({window, QStringLiteral("--version")});
    EXPECT_EQ(windowVersion.status, 0) << windowVersion.err.toStdString();
    EXPECT_EQ(windowVersion.out, plain.readAllStandardOutput());
    EXPECT_FALSE(windowVersion.out.contains("/spelling.mdb\"")) << windowVersion.out.toStdString();
#endif
}

// A form index whose guide chains a node's siblings in a circle, as a damaged or crafted file
// may hold: the walk for near words ends by its budget, with an answer.
TEST(QueryTool, SuggestEndsOverAFormIndexWithACircleOfSiblings) {
    const SpellingFixture fixture;
    QByteArray blob = SpellingFixture::formIndexBlob();
    // The blob: magic and count, then sections (a length word, the bytes, padding to four): the
    // DAWG, then its guide (a unit count, then two bytes a unit: first child, next sibling).
    quint32 dawgBytes = 0;
    std::memcpy(&dawgBytes, blob.constData() + 8, 4);
    const qsizetype guideUnits = 12 + qsizetype(dawgBytes + 3) / 4 * 4 + 4 + 4;
    dawgdic::Dictionary dawg;
    dawg.Map(blob.constData() + 12);
    const auto first = static_cast<unsigned char>(blob[guideUnits]); // the root's first child
    dawgdic::BaseType child = dawg.root();
    ASSERT_TRUE(dawg.Follow(static_cast<char>(first), &child));
    blob[guideUnits + 2 * qsizetype(child) + 1] = static_cast<char>(first);
    execOn(fixture.path(), "UPDATE form_index SET data = x'" + blob.toHex().toStdString() + "'");

    QProcess p;
    p.start(QStringLiteral(TARVEL_QUERY),
            {QStringLiteral("suggest"), QStringLiteral("--db"), fixture.path(),
             QStringLiteral("сабака"), QStringLiteral("карова"), QStringLiteral("пишушего")});
    ASSERT_TRUE(p.waitForFinished(60000)) << "the walk did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_LE(p.exitCode(), 1) << p.readAllStandardError().toStdString();
}

// A volume whose keys were found to hold is not read again by a later run on the same file,
// unchanged; a file changed in any way is checked again, and a key that lies is then caught as
// on the first run: the answer stays the table's.
TEST(QueryTool, AVolumeCheckedOnceIsCheckedAgainWhenTheFileChanges) {
    QTemporaryDir cache;
    const SpellingFixture fixture;
    const auto run = [&](const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TARVEL_QUERY), args);
        p.waitForFinished(60000);
        return Outcome{p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    };
    const QStringList lookup{QStringLiteral("lookup"), QStringLiteral("--db"), fixture.path(),
                             QStringLiteral("точность")};
    const Outcome first = run(lookup);
    EXPECT_EQ(first.out, "точность\n  точность …\n");
    QFile record(cache.path() + QStringLiteral("/tarvel/checked-volumes"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    record.close();
    // "a", the two word indexes, the word's volume, and the end of the last line.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(" a"));
    EXPECT_TRUE(lines[1].endsWith(" headword_index"));
    EXPECT_TRUE(lines[2].endsWith(" form_index"));
    EXPECT_TRUE(lines[3].endsWith(" t"));
    EXPECT_EQ(run(lookup).out, first.out);

    // The key of "точность" made to lie: the index would lead past it to "точный".
    execOn(fixture.path(), "UPDATE t SET key = x'ffff' WHERE ogl = 'точность'");
    EXPECT_EQ(run(lookup).out, first.out);
    const Outcome window = run(
        {QStringLiteral("type"), QStringLiteral("--db"), fixture.path(), QStringLiteral("точн")});
    EXPECT_TRUE(window.out.contains("\"current\":\"точность\"")) << window.out.toStdString();
}

TEST(QueryTool, BadArgumentsAndFailuresGiveOneLineAndNonZeroStatus) {
    const struct {
        QStringList args;
        int status;
    } cases[] = {
        {{}, 2},
        {{QStringLiteral("nonsense")}, 2},
        {{QStringLiteral("route"), QStringLiteral("--bogus")}, 2},
        {{QStringLiteral("type"), QStringLiteral("--db")}, 2},
        {{QStringLiteral("lookup")}, 2},
        {{QStringLiteral("suggest")}, 2},
        {{QStringLiteral("suggest"), QStringLiteral("--bogus"), QStringLiteral("а")}, 2},
        {{QStringLiteral("suggest"), QStringLiteral("--db"),
          QStringLiteral("/nonexistent/x.sqlite"), QStringLiteral("а")},
         2},
        {{QStringLiteral("lookup"), QStringLiteral("--db"), QStringLiteral("/nonexistent/x.sqlite"),
          QStringLiteral("-")},
         2},
        {{QStringLiteral("lookup"), QStringLiteral("--db"), QStringLiteral("/nonexistent/x.sqlite"),
          QStringLiteral("а")},
         2},
    };
    for (const auto& c : cases) {
        const Outcome r = query(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(u' ').toStdString();
    }
    const Outcome missing = query({QStringLiteral("lookup"), QStringLiteral("--db"),
                                   QStringLiteral("/nonexistent/x.sqlite"), QStringLiteral("а")});
    EXPECT_EQ(missing.err, "tarvel-query: ADOTable1: The dictionary file \"/nonexistent/x.sqlite\" "
                           "does not exist.\n");
}

} // namespace
