// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>

namespace lookup {

// The connection setting of the dictionary table: OLE DB keywords, one of which, "Extended
// Properties", carries the ODBC keywords between quotes. "DBQ" names the database file.
class ConnectionSetting {
public:
    // Parses the text; throws lookup::Error on an unterminated quote or brace. Keywords are
    // matched without regard to case; the last of repeated keywords counts.
    static ConnectionSetting parse(const QString& text);

    // The value of an OLE DB keyword, or of an ODBC keyword inside "Extended Properties".
    QString provider(const QString& keyword) const;
    QString driver(const QString& keyword) const;

    QString database() const { return driver(QStringLiteral("DBQ")); }
    QString defaultDir() const { return driver(QStringLiteral("DefaultDir")); }

private:
    QMap<QString, QString> provider_; // keys case-folded
    QMap<QString, QString> driver_;
};

// The setting that the main window's form gives the table: it names "spelling.mdb" without a
// directory.
const QString& defaultConnectionString();

// A setting that names one database file, with every character of the path kept.
QString connectionStringForFile(const QString& path);

} // namespace lookup
