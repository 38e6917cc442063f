// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using lookup::ConnectionSetting;

namespace {

// Checks how a connection setting is read and how the dictionary file it names is then found. The
// setting has two levels: outer pairs, and an Extended Properties value that is itself a list of
// pairs; parse() splits both, and locateDatabase() takes the parsed result and gives a path and a
// store format. Files are made in temporary folders, so the locator meets real names and real
// first bytes. The search order test instead sets the XDG data variables and compares the list of
// folders.
TEST(ConnectionSetting, DefaultIsTheOriginalText) {
    const QString& cs = lookup::defaultConnectionString();
    EXPECT_EQ(cs.size(), 313);
    EXPECT_TRUE(cs.startsWith(QStringLiteral("Provider=MSDASQL.1;Password=\"\";")));
    EXPECT_TRUE(cs.endsWith(QStringLiteral("UID=admin;UserCommitSync=Yes;\"")));
}

TEST(ConnectionSetting, ParsesBothLevels) {
    const auto s = ConnectionSetting::parse(lookup::defaultConnectionString());
    EXPECT_EQ(s.provider(QStringLiteral("Provider")), QStringLiteral("MSDASQL.1"));
    EXPECT_EQ(s.provider(QStringLiteral("password")), QString());
    EXPECT_EQ(s.provider(QStringLiteral("User ID")), QStringLiteral("a"));
    // The file name comes from DBQ on the inner level; here it is a bare name without a folder.
    EXPECT_EQ(s.database(), QStringLiteral("spelling.mdb"));
    EXPECT_EQ(s.defaultDir(), QString());
    EXPECT_EQ(s.driver(QStringLiteral("Driver")),
              QStringLiteral("Microsoft Access Driver (*.mdb)"));
    EXPECT_EQ(s.driver(QStringLiteral("FILEDSN")), QStringLiteral("E:\\678678.dsn"));
    // Keys are matched without regard to case: the text has UserCommitSync.
    EXPECT_EQ(s.driver(QStringLiteral("usercommitsync")), QStringLiteral("Yes"));
}

// A round trip: connectionStringForFile() must quote the path so that parse() gives it back
// unchanged. The second path holds the characters that the syntax itself uses: semicolon, equals
// sign, double quotes and braces.
TEST(ConnectionSetting, FileSettingKeepsEveryCharacter) {
    for (const QString& path :
         {QStringLiteral("/tmp/a b/спеллинг.sqlite"), QStringLiteral("/tmp/x;y=\"z\"/{w}}.db"),
          QStringLiteral("rel/a'b")}) {
        const auto s = ConnectionSetting::parse(lookup::connectionStringForFile(path));
        EXPECT_EQ(s.database(), path);
    }
}

TEST(ConnectionSetting, MalformedTextIsAnError) {
    // In turn: an outer quote that is never closed, a brace still open when the quoted value ends,
    // and a key with no equals sign.
    for (const char* bad :
         {"Provider=x;Extended Properties=\"DBQ=a", "Extended Properties=\"DBQ={a\"", "Provider"}) {
        EXPECT_THROW(ConnectionSetting::parse(QString::fromUtf8(bad)), lookup::Error) << bad;
    }
}

// The names mislead on purpose: SQLite bytes sit in x.mdb and Jet bytes in y.sqlite, so an answer
// taken from the extension would fail.
TEST(DatabaseLocator, FormatComesFromTheFirstBytes) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The QFile closes as the lambda returns, which flushes the bytes before
        // detectStoreFormat() opens the file.
        return f.fileName();
    };
    QByteArray jet(64, '\0');
    // The signature starts at offset 4, not 0. It replaces 15 bytes with 15, so the array stays 64
    // long.
    jet.replace(4, 15, "Standard Jet DB");
    QByteArray ace(64, '\0');
    ace.replace(4, 15, "Standard ACE DB");
    using lookup::StoreFormat;
    // The length is given because the text has a zero byte inside, where a plain literal would be
    // cut: 15 letters and spaces, the zero and "rest" make 20.
    EXPECT_EQ(lookup::detectStoreFormat(write("x.mdb", QByteArray("SQLite format 3\0rest", 20))),
              StoreFormat::Sqlite);
    EXPECT_EQ(lookup::detectStoreFormat(write("y.sqlite", jet)), StoreFormat::Access);
    EXPECT_EQ(lookup::detectStoreFormat(write("z", ace)), StoreFormat::Access);
    // An empty file is Unknown, not an error.
    EXPECT_EQ(lookup::detectStoreFormat(write("e", {})), StoreFormat::Unknown);
    EXPECT_EQ(lookup::detectStoreFormat(write("t", "hello, world")), StoreFormat::Unknown);
}

// Goes through three states of one folder with the same setting: neither file there, only the
// .sqlite, then both.
TEST(DatabaseLocator, BareNameFallsBackToTheSqliteTwinAndNamesTheFileWhenMissing) {
    QTemporaryDir dir;
    const QString setting =
        QStringLiteral("Extended Properties=\"DBQ=spelling.mdb;DefaultDir=%1\"").arg(dir.path());
    try {
        lookup::locateDatabase(ConnectionSetting::parse(setting));
        FAIL() << "expected an error";
    } catch (const lookup::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("spelling.mdb"))) << e.what();
    }
    QFile f(dir.filePath(QStringLiteral("spelling.sqlite")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Sixteen bytes, so that the zero closing the SQLite signature is written too.
    f.write("SQLite format 3\0", 16);
    f.close();
    const auto loc = lookup::locateDatabase(ConnectionSetting::parse(setting));
    EXPECT_EQ(loc.path, f.fileName());
    EXPECT_EQ(loc.format, lookup::StoreFormat::Sqlite);

    // The .mdb wins when both are there.
    QFile m(dir.filePath(QStringLiteral("spelling.mdb")));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // Only zeros, with no signature, so the .mdb is preferred because it exists and not for what
    // it holds.
    m.write(QByteArray(64, '\0'));
    m.close();
    EXPECT_EQ(lookup::locateDatabase(ConnectionSetting::parse(setting)).path, m.fileName());
}

TEST(DatabaseLocator, SearchOrder) {
    qputenv("XDG_DATA_HOME", "/tmp/xdg-home");
    qputenv("XDG_DATA_DIRS", "/tmp/xdg-a:/tmp/xdg-b");
    const QStringList dirs = lookup::databaseSearchDirectories();
    // Stops the test before the indexes below could run past the end; further folders may follow
    // these five.
    ASSERT_GE(dirs.size(), 5);
    const QString exe = lookup::executableDirectory();
    EXPECT_EQ(dirs[0], exe);
    // cleanPath resolves the "..": a program in /opt/bin looks in /opt/share/tarvel.
    EXPECT_EQ(dirs[1], QDir::cleanPath(exe + QStringLiteral("/../share/tarvel")));
    EXPECT_EQ(dirs[2], QStringLiteral("/tmp/xdg-home/tarvel"));
    EXPECT_EQ(dirs[3], QStringLiteral("/tmp/xdg-a/tarvel"));
    EXPECT_EQ(dirs[4], QStringLiteral("/tmp/xdg-b/tarvel"));
}

TEST(DatabaseLocator, PasswordNeverShows) {
    // The path does not exist, so locateDatabase() must throw; the message has to name the file
    // for the user yet leave out the password from the same setting.
    const QString setting = QStringLiteral(
        "Password=\"s3cret\";User ID=a;Extended Properties=\"DBQ=/nonexistent/x.mdb\"");
    try {
        lookup::locateDatabase(ConnectionSetting::parse(setting));
        FAIL();
    } catch (const lookup::Error& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("s3cret")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("/nonexistent/x.mdb"))) << e.what();
    }
}

} // namespace
