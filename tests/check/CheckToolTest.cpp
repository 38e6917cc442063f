// SPDX-License-Identifier: GPL-3.0-or-later
// `tarvel-query check` over the default dictionary, as a script runs it.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status;
    QByteArray out;
    QByteArray err;
};

Outcome check(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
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

} // namespace
