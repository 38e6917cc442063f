// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyTable.h"

#include "InputError.h"
#include "InputFile.h"

#include <QDir>

#include <zlib.h>

#include <charconv>

namespace dict {
namespace {

// The bytes of a gzip file, uncompressed whole.
QByteArray gunzip(const QString& path) {
    const QByteArray packed = readInput(path);
    z_stream z{};
    // 16 + MAX_WBITS: a gzip header and trailer, whose checksum zlib checks.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        throw InputError(path, 0, QStringLiteral("cannot be uncompressed"));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    QByteArray out;
    char buffer[1 << 16];
    int rc = Z_OK;
    // Input that is cut short ends the loop too: with no bytes left to read, inflate returns
    // Z_BUF_ERROR instead of Z_OK.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        // Appended before `rc` is looked at, since the call that returns Z_STREAM_END can also
        // deliver the last bytes.
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        // Far more than the tables hold: a file that says otherwise is not one of them.
        if (out.size() > (qsizetype(64) << 20))
            rc = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    // Bytes left over after the end of the stream are refused as well, so a file of several gzip
    // members joined together is not accepted.
    if (rc != Z_STREAM_END || z.avail_in != 0)
        throw InputError(path, 0, QStringLiteral("is not a complete gzip file"));
    return out;
}

// Empty fields are kept: "a TAB TAB b" gives three, and an empty line gives one empty field. The
// views point into the bytes of `line`, so whatever outlives them must be copied.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> f;
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', at);
        f.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
        if (tab == std::string_view::npos)
            return f;
        at = tab + 1;
    }
}

double number(std::string_view text, const InputFile& file) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be used up, so "1.5x" fails. Writing the test as !(value > 0) refuses
    // NaN along with zero and negative figures.
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0))
        throw InputError(file.path(), file.lineNumber(),
                         QStringLiteral("the figure is not a positive number"));
    return value;
}

} // namespace

std::string listSpelling(std::string_view word) {
    // Lowercasing comes first, so that a capital Ё has become ё by the time it is replaced.
    return QString::fromUtf8(word.data(), qsizetype(word.size()))
        .toLower()
        .replace(u'ё', u'е')
        .toStdString();
}

FrequencyTable FrequencyTable::read(const QString& folder) {
    FrequencyTable t;
    const QDir dir(folder);
    {
        InputFile file(dir.filePath(QStringLiteral("lemmas.tsv.gz")),
                       gunzip(dir.filePath(QStringLiteral("lemmas.tsv.gz"))));
        std::string_view line;
        while (file.next(line)) {
            const std::vector<std::string_view> f = fields(line);
            if (f.size() != 3 || f[0].empty() || f[1].empty())
                throw InputError(file.path(), file.lineNumber(),
                                 QStringLiteral("not \"lemma TAB pos TAB ipm\""));
            Lemma l{listSpelling(f[0]), std::string(f[1]), number(f[2], file)};
            // Lines that fold to the same key are added up: figures of 10 and 5 for one lemma and
            // part of speech give 15 here, while `lemmas_` keeps both lines. A tab cannot occur
            // inside a field, so it separates the key's parts unambiguously. This must precede the
            // move of `l` below.
            t.lemmaIpm_[l.lemma + '\t' + l.pos] += l.ipm;
            t.lemmas_.push_back(std::move(l));
        }
    }
    InputFile file(dir.filePath(QStringLiteral("forms.tsv.gz")),
                   gunzip(dir.filePath(QStringLiteral("forms.tsv.gz"))));
    std::string_view line;
    while (file.next(line)) {
        const std::vector<std::string_view> f = fields(line);
        if (f.size() != 2 || f[0].empty())
            throw InputError(file.path(), file.lineNumber(),
                             QStringLiteral("not \"form TAB ipm\""));
        Form form{listSpelling(f[0]), number(f[1], file)};
        // Summed like the lemmas, so forms that differ only in case or in ё share one figure.
        t.formIpm_[form.form] += form.ipm;
        t.forms_.push_back(std::move(form));
    }
    return t;
}

double FrequencyTable::lemma(std::string_view lemma, std::string_view pos) const {
    // Only the lemma is folded to the lists' spelling; `pos` must match exactly as the table
    // writes it.
    const auto it = lemmaIpm_.find(listSpelling(lemma) + '\t' + std::string(pos));
    return it == lemmaIpm_.end() ? 0 : it->second;
}

double FrequencyTable::form(std::string_view form) const {
    const auto it = formIpm_.find(listSpelling(form));
    // Since read() refuses figures that are not above zero, 0 cannot be confused with a listed
    // form.
    return it == formIpm_.end() ? 0 : it->second;
}

} // namespace dict
