// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyTable.h"

#include "InputError.h"
#include "InputFile.h"

#include <QDir>

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace dict {

namespace {

// Far above the unpacked size of either list (under 2 MB): a damaged or hostile file must not
// unpack into all of memory.
constexpr size_t kMaxUnpacked = 64 * 1024 * 1024;

QByteArray gunzip(const QString& file, const QByteArray& packed) {
    z_stream z{};
    // 16 + MAX_WBITS: a gzip header and trailer (with its checksum), not a bare zlib stream.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        throw InputError(file, 0, QStringLiteral("cannot be unpacked (zlib fails to start)"));
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    int rc = Z_OK;
    char buffer[64 * 1024];
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw InputError(file, 0,
                             rc == Z_BUF_ERROR ? QStringLiteral("cut short")
                                               : QStringLiteral("not a gzip file, or damaged"));
        }
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (size_t(out.size()) > kMaxUnpacked) {
            inflateEnd(&z);
            throw InputError(file, 0, QStringLiteral("unpacks to more than 64 MiB"));
        }
    }
    const bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing)
        throw InputError(file, 0, QStringLiteral("has bytes after its gzip data"));
    return out;
}

// A figure of the lists: a positive decimal number such as "9808.61".
double figure(std::string_view text, const QString& file, int line) {
    bool ok = !text.empty() && text.size() < 32;
    for (const char c : text)
        ok = ok && ((c >= '0' && c <= '9') || c == '.');
    const double value = ok ? QByteArray(text.data(), qsizetype(text.size())).toDouble(&ok) : 0;
    if (!ok || !(value > 0) || !std::isfinite(value))
        throw InputError(file, line,
                         QStringLiteral("\"%1\" is no positive number")
                             .arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    return value;
}

// The tab-separated fields of a line, exactly `count` of them, none empty.
std::vector<std::string_view> fields(std::string_view line, size_t count, const QString& file,
                                     int number) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    bool empty = false;
    for (const std::string_view f : out)
        empty = empty || f.empty();
    if (out.size() != count || empty)
        throw InputError(file, number,
                         QStringLiteral("expected %1 fields separated by tabs").arg(count));
    return out;
}

QString text(std::string_view field, const QString& file, int line) {
    const QString s = QString::fromUtf8(field.data(), qsizetype(field.size()));
    if (s.contains(QChar::ReplacementCharacter))
        throw InputError(file, line, QStringLiteral("not valid UTF-8"));
    return s;
}

QString key(const QString& lemma, const char* pos) {
    return FrequencyTable::listSpelling(lemma) + u'\t' + QLatin1String(pos);
}

} // namespace

QString FrequencyTable::listSpelling(const QString& text) {
    QString s = text.toLower();
    s.replace(u'ё', u'е');
    return s;
}

FrequencyTable FrequencyTable::read(const QString& folder) {
    const QDir dir(folder);
    const QString lemmas = dir.filePath(QStringLiteral("lemmas.tsv.gz"));
    const QString forms = dir.filePath(QStringLiteral("forms.tsv.gz"));
    return parse(lemmas, readInput(lemmas), forms, readInput(forms));
}

FrequencyTable FrequencyTable::parse(const QString& lemmasFile, const QByteArray& lemmasGz,
                                     const QString& formsFile, const QByteArray& formsGz) {
    FrequencyTable t;
    InputFile lemmas(lemmasFile, gunzip(lemmasFile, lemmasGz));
    for (std::string_view line; lemmas.next(line);) {
        const int n = lemmas.lineNumber();
        const std::vector<std::string_view> f = fields(line, 3, lemmasFile, n);
        const char* pos = nullptr;
        for (const char* p : kPartsOfSpeech)
            if (f[1] == p)
                pos = p;
        if (!pos)
            throw InputError(lemmasFile, n,
                             QStringLiteral("\"%1\" is no part of speech of the list")
                                 .arg(text(f[1], lemmasFile, n)));
        t.lemmas_.push_back(
            {text(f[0], lemmasFile, n), QLatin1String(pos), figure(f[2], lemmasFile, n)});
        // A spelling listed twice (once е stands for ё) counts once, with its larger figure.
        double& ipm = t.lemmaIpm_[key(t.lemmas_.back().lemma, pos)];
        ipm = std::max(ipm, t.lemmas_.back().ipm);
    }
    InputFile forms(formsFile, gunzip(formsFile, formsGz));
    for (std::string_view line; forms.next(line);) {
        const int n = forms.lineNumber();
        const std::vector<std::string_view> f = fields(line, 2, formsFile, n);
        t.forms_.push_back({text(f[0], formsFile, n), figure(f[1], formsFile, n)});
        double& ipm = t.formIpm_[listSpelling(t.forms_.back().form)];
        ipm = std::max(ipm, t.forms_.back().ipm);
    }
    return t;
}

double FrequencyTable::lemma(const QString& lemma, const char* pos) const {
    return lemmaIpm_.value(key(lemma, pos), 0.0);
}

double FrequencyTable::form(const QString& form) const {
    return formIpm_.value(listSpelling(form), 0.0);
}

} // namespace dict
