// SPDX-License-Identifier: GPL-3.0-or-later
// `tarvel-query check` over the default dictionary, as a script runs it.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status;
    QByteArray out;
    QByteArray err;
};

Outcome check(const QStringList& args, const QByteArray& input = {},
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVEL_QUERY), QStringList{QStringLiteral("check")} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

class CheckTool : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(QStringLiteral(TARVEL_DEFAULT_DICTIONARY)))
            GTEST_SKIP() << "the build made no default dictionary";
    }
};

TEST_F(CheckTool, ReportsTheMisspellingsOfAText) {
    // ё and е, a hyphenated word, a stress mark, a capitalised sentence start, a URL and a
    // Latin word are all right; the misspellings are at known columns.
    const QByteArray text = "Ёжик и ежик сказали кто-то. Ударе\xcc\x81ние на месте.\n"
                            "Смотри https://пример.рф/страница и Wi-Fi, превет!\n"
                            "Ктобы знал, помоему это чтото, в москве.\n";
    const Outcome r = check({}, text);
    EXPECT_EQ(r.status, 1) << r.err.constData();
    // Each line with its first suggestion: what the rest are is the suggester's.
    const QList<QByteArray> lines = r.out.split('\n');
    const QList<QByteArray> expected = {
        "<stdin>:2:44: превет: привет,",    "<stdin>:3:1: Ктобы: Кто бы,",
        "<stdin>:3:13: помоему: по-моему,", "<stdin>:3:25: чтото: что-то,",
        "<stdin>:3:34: москве: Москве",     ""};
    ASSERT_EQ(lines.size(), expected.size()) << r.out.constData();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i])) << lines[i].constData();
    EXPECT_EQ(check({QStringLiteral("--list")}, text).out,
              QByteArray("превет\nКтобы\nпомоему\nчтото\nмоскве\n"));
    EXPECT_EQ(check({}, "Всё хорошо, всё хорошо.\n").status, 0);
}

TEST_F(CheckTool, InvalidUtf8IsAFailureNamingTheLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cp1251.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("привет\n\xcf\xf0\xe8\xe2\xe5\xf2\n");
    f.close();
    const Outcome r = check({path});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, ("tarvel-query: " + path + ":2: the text is not valid UTF-8\n").toUtf8());
}

// A check loads no Qt: the loader, asked to tell each library it opens, names none of Qt's,
// for a text with misspellings and for a file it cannot read. Its messages are in Russian
// where the locale asks for it all the same; help is the full tool's.
TEST_F(CheckTool, RunsWithoutQt) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const Outcome english = check({QStringLiteral("-")}, "превет\n", env);
    EXPECT_EQ(english.status, 1);
    EXPECT_TRUE(english.out.startsWith("<stdin>:1:1: превет: привет")) << english.out.constData();
    EXPECT_TRUE(english.err.contains("calling init")) << "LD_DEBUG told nothing";
    EXPECT_FALSE(english.err.contains("libQt6")) << english.err.constData();

    QTemporaryDir dir;
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ru"));
    const QString missing = dir.filePath(QStringLiteral("нет.txt"));
    const Outcome russian = check({QStringLiteral("--list"), missing}, {}, env);
    EXPECT_EQ(russian.status, 2);
    EXPECT_TRUE(russian.out.isEmpty());
    EXPECT_TRUE(russian.err.contains(("tarvel-query: не удаётся прочитать " + missing).toUtf8()))
        << russian.err.constData();
    EXPECT_FALSE(russian.err.contains("libQt6")) << russian.err.constData();

    const Outcome help = check({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("check [--json] [--list] [FILE...]")) << help.out.constData();
}

// A file name with a place marker in it is named as it is.
TEST_F(CheckTool, NamesAFileAsItIsNamed) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("%2 и %1.txt"));
    const Outcome r = check({missing});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith(("tarvel-query: cannot read " + missing + ": ").toUtf8()))
        << r.err.constData();
}

} // namespace
