// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"

#include "lookup/Error.h"

#include <QCoreApplication>

namespace lookup {
namespace {

enum class Syntax {
    OleDb, // a value may be quoted with " or ', the quote doubled inside it
    Odbc,  // a value may stand in braces, a '}' doubled inside it
};

// key=value pairs split by ';'. Keys are case-folded; the last of repeated keys counts.
QMap<QString, QString> parsePairs(const QString& s, Syntax syntax) {
    QMap<QString, QString> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        // Empty pairs, as in ";;" or after a closing ';', are passed over here, so a text of
        // nothing else yields an empty map.
        while (i < n && (s[i] == u';' || s[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype eq = s.indexOf(u'=', i);
        if (eq < 0)
            throw Error(QCoreApplication::translate(
                            "lookup", "The connection setting has a keyword without a value: %1")
                            .arg(s.mid(i).left(40)));
        const QString key = s.mid(i, eq - i).trimmed().toCaseFolded();
        i = eq + 1;
        // Only the OLE DB syntax allows blanks before an opening quote. In the ODBC syntax a brace
        // counts only directly after '='; later it is plain text.
        if (syntax == Syntax::OleDb)
            while (i < n && s[i] == u' ')
                ++i;
        const bool quoted =
            i < n && (syntax == Syntax::OleDb ? s[i] == u'"' || s[i] == u'\'' : s[i] == u'{');
        QString value;
        if (quoted) {
            // The quote that opened the value is the one that must close it, so the other kind may
            // stand inside undoubled.
            const QChar close = syntax == Syntax::OleDb ? s[i] : QChar(u'}');
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled closing character stands for one of itself and does not end the
                    // value: "a""b" reads as a"b.
                    if (i + 1 < n && s[i + 1] == close) {
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += s[i++];
            }
            if (!closed)
                throw Error((syntax == Syntax::OleDb
                                 ? QCoreApplication::translate(
                                       "lookup", "The connection setting has an unclosed quote "
                                                 "after the keyword \"%1\"")
                                 : QCoreApplication::translate(
                                       "lookup", "The connection setting has an unclosed brace "
                                                 "after the keyword \"%1\""))
                                .arg(key));
            // Whatever follows the closing quote, up to the next ';', is dropped.
            while (i < n && s[i] != u';')
                ++i;
        } else {
            // An unquoted value runs to the next ';' or the end of the text and loses its outer
            // blanks. The ';' itself is left for the skipping loop above.
            const qsizetype end = s.indexOf(u';', i);
            value = s.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end < 0 ? n : end;
        }
        out.insert(key, value);
    }
    return out;
}

} // namespace

// Works in two passes because the driver's settings are nested as one quoted value. The first pass
// removes the outer quoting, the second splits the result by the ODBC rules. Without extended
// properties the driver's map stays empty; a malformed text at either level throws Error.
ConnectionSetting ConnectionSetting::parse(const QString& text) {
    ConnectionSetting cs;
    cs.provider_ = parsePairs(text, Syntax::OleDb);
    const auto ext = cs.provider_.constFind(QStringLiteral("extended properties"));
    if (ext != cs.provider_.cend())
        cs.driver_ = parsePairs(*ext, Syntax::Odbc);
    return cs;
}

// Folds the keyword as parsePairs() folded the keys, so case does not matter. A missing keyword
// gives an empty string, just like one set to nothing.
QString ConnectionSetting::provider(const QString& keyword) const {
    return provider_.value(keyword.toCaseFolded());
}

QString ConnectionSetting::driver(const QString& keyword) const {
    return driver_.value(keyword.toCaseFolded());
}

const QString& defaultConnectionString() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QString text =
        QStringLiteral("Provider=MSDASQL.1;Password=\"\";Persist Security Info=True;User ID=a;"
                       "Extended Properties=\"DBQ=spelling.mdb;DefaultDir=;"
                       "Driver={Microsoft Access Driver (*.mdb)};DriverId=25;FIL=MS Access;"
                       "FILEDSN=E:\\678678.dsn;MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;"
                       "SafeTransactions=0;Threads=3;UID=admin;UserCommitSync=Yes;\"");
    return text;
}

QString connectionStringForFile(const QString& path) {
    // Quoting goes from the inside out, the reverse of parse(): '}' is doubled for the braces
    // first, then '"' for the outer value. A path a}b"c becomes DBQ={a}}b""c}; and is read back
    // unchanged. Braces also let a path contain ';'.
    QString odbc = QStringLiteral("DBQ={") + QString(path).replace(u'}', QStringLiteral("}}")) +
                   QStringLiteral("};");
    return QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"") +
           odbc.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace lookup
