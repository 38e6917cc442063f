// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdbFixtures.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace mdb_fixtures {

// Makes Access files for the tests out of the shared samples or out of random bytes. volumeFile
// patches a sample through patchedCopy, which ends in writeFile; jetHeaderAndNoise and mutant
// return bytes in memory for the caller to write. File trouble is thrown as std::runtime_error,
// and random bytes come from seeded generators, so one seed gives one result. samples() is empty
// without the sample folder, so callers ask it before they use sample() or volumeFile().
QString samples() {
    const QString dir = QStringLiteral(TARVEL_MDB_SAMPLES);
    return QDir(dir).exists(QStringLiteral("nwind.mdb")) ? QDir(dir).absolutePath() : QString();
}

QString sample(const char* file) {
    return samples() + u'/' + QLatin1String(file);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void patchedCopy(const QString& source, const QString& target,
                 const std::vector<std::pair<QByteArray, QByteArray>>& renames) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + source.toStdString());
    QByteArray bytes = in.readAll();
    for (const auto& [from, to] : renames) {
        if (to.size() > from.size() || !bytes.contains(from))
            throw std::runtime_error("cannot patch " + from.toStdString());
        // "Employees" becomes "a" and eight NULs, nine bytes as before.
        bytes.replace(from, to + QByteArray(from.size() - to.size(), '\0'));
    }
    writeFile(target, bytes);
}

QString volumeFile(const QString& dir, const QByteArray& headword, const QByteArray& entryText,
                   const QString& name) {
    const QString target = dir + u'/' + name;
    // Jet 3 stores a column name after a byte that gives its length, which stays.
    const auto column = [](const QByteArray& old, const char* now) {
        // For LastName the pattern is the byte 8 and the name, and the result the same 8, "ogl"
        // and five NULs. The length byte also narrows the match to places where it precedes the
        // name.
        const QByteArray length(1, char(old.size()));
        return std::pair{length + old, length + now};
    };
    patchedCopy(sample("fx_jet3_cp1251.mdb"), target,
                {{"Employees", "a"}, column(headword, "ogl"), column(entryText, "baza")});
    return target;
}

QByteArray jetHeaderAndNoise(int pages, unsigned seed) {
    constexpr int kPage = 2048;
    QByteArray bytes(kPage * (pages + 1), '\0');
    // The length is given because the literal starts with a NUL; 19 bytes replace 19, so the size
    // stays.
    bytes.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20).left(19));
    std::mt19937 rng(seed);
    for (qsizetype i = kPage; i < bytes.size(); ++i)
        bytes[i] = char(rng());
    return bytes;
}

QByteArray mutant(const QByteArray& original, unsigned seed) {
    QByteArray bytes = original;
    // Jet 3 pages are 2 KiB, later formats 4 KiB; 2 KiB steps cover both.
    constexpr qsizetype kPage = 2048;
    // At least two pages then follow the header, so neither modulus below can be zero.
    if (bytes.size() < 3 * kPage)
        return bytes;
    std::mt19937 rng(seed);
    // Half of the changes fall in the first pages, where the catalogue and the definitions of
    // the first tables lie, which decide how the rest is read.
    const auto offset = [&] {
        const qsizetype span =
            rng() % 2 ? std::min<qsizetype>(32 * kPage, bytes.size()) : bytes.size();
        // Skips the header page and leaves room for a second byte: with three pages the offsets
        // run from 2048 to 6141 of 6144.
        return kPage + qsizetype(rng() % quint32(span - kPage - 2));
    };
    const int changes = 1 + int(rng() % 8);
    for (int i = 0; i < changes; ++i) {
        switch (rng() % 4) {
        case 0: bytes[offset()] = char(rng()); break;
        case 1: {
            const qsizetype at = offset();
            const quint32 value = rng() % 3 == 0 ? 0xffff : rng() & 0xffff;
            bytes[at] = char(value & 0xff);
            bytes[at + 1] = char(value >> 8);
            break;
        }
        case 2: {
            // A small number where a count or a page number stood.
            const qsizetype at = offset();
            bytes[at] = char(rng() % 8);
            bytes[at + 1] = 0;
            break;
        }
        default: {
            const qsizetype pages = bytes.size() / kPage;
            const qsizetype from = 1 + qsizetype(rng() % quint32(pages - 1));
            const qsizetype to = 1 + qsizetype(rng() % quint32(pages - 1));
            // Taken from the undamaged original, so where `from` equals `to` this undoes earlier
            // changes to that page.
            bytes.replace(to * kPage, kPage, original.mid(from * kPage, kPage));
        }
        }
    }
    return bytes;
}

} // namespace mdb_fixtures
