// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyFixture.h"

#include <QDir>
#include <QFile>

#include <zlib.h>

namespace frequency_fixture {

// Builds frequency lists for the tests in memory and writes them to disk. Each text is packed
// whole by one deflate pass into a gzip stream, and the writing step makes the folder first, then
// replaces both lists, so a repeated call leaves no old lines.
QByteArray gzip(const QByteArray& text) {
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib put a gzip header and trailer around the data instead of
    // its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(text.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

void write(const QString& folder, const QByteArray& lemmas, const QByteArray& forms) {
    QDir().mkpath(folder);
    for (const auto& [name, text] : {std::pair{"lemmas.tsv.gz", lemmas}, {"forms.tsv.gz", forms}}) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(gzip(text));
    }
}

} // namespace frequency_fixture
