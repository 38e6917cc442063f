// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuildCommand.h"

#include "AffixFile.h"
#include "AzPackage.h"
#include "DictCommands.h"
#include "DictionaryBuilder.h"
#include "HunspellDictionary.h"
#include "HunspellRuNotice.h"
#include "InputError.h"
#include "InputFile.h"
#include "OpenCorporaBuilder.h"
#include "OpenCorporaNotice.h"
#include "StoreWriter.h"
#include "Utf8.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <stdexcept>

namespace dict {
namespace {

struct UsageError {
    std::string text;
};

struct Arguments {
    QString package; // the folder of the OpenCorpora package, or empty for hunspell data
    QString dic = QString::fromLatin1(kDefaultDic);
    QString aff = QString::fromLatin1(kDefaultAff);
    QString out;
    QString notice; // empty: the hunspell-ru notice
};

Arguments parse(const QStringList& args) {
    Arguments a;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--notice")) {
            if (i + 1 >= args.size())
                throw UsageError{"--notice needs a file name"};
            a.notice = args[++i];
        } else if (args[i].startsWith(QStringLiteral("--"))) {
            throw UsageError{"unknown option " + args[i].toStdString()};
        } else {
            operands << args[i];
        }
    }
    if (operands.size() == 3) {
        a.dic = operands[0];
        a.aff = operands[1];
        a.out = operands[2];
    } else if (operands.size() == 2) {
        if (!QFileInfo(operands[0]).isDir())
            throw UsageError{"DICTS must be a folder: the package's dicts/ or the package itself"};
        a.package = operands[0];
        a.out = operands[1];
    } else if (operands.size() == 1) {
        a.out = operands[0];
    } else {
        throw UsageError{"build takes DICTS OUT.sqlite or [DIC AFF] OUT.sqlite"};
    }
    return a;
}

// The whole text of a notice file, which must be UTF-8.
QString readNotice(const QString& path) {
    InputFile file = InputFile::read(path);
    QString text;
    std::string_view line;
    while (file.next(line)) {
        if (!utf8::decode(line))
            throw InputError(path, file.lineNumber(), QStringLiteral("not valid UTF-8"));
        text += QString::fromUtf8(line.data(), qsizetype(line.size())) + u'\n';
    }
    return text;
}

QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

void printSummary(const BuildSummary& s, const QString& out, std::ostream& os) {
    os << "headwords per volume:\n";
    int column = 0;
    QStringList empty;
    for (size_t v = 0; v < kVolumeNames.size(); ++v) {
        os << "  " << std::left << std::setw(5) << kVolumeNames[v] << std::right << std::setw(6)
           << s.headwords[v];
        if (++column == 6 || v + 1 == kVolumeNames.size()) {
            os << '\n';
            column = 0;
        }
        if (s.headwords[v] == 0)
            empty << QString::fromLatin1(kVolumeNames[v].data(), qsizetype(kVolumeNames[v].size()));
    }
    os << "headwords: " << s.totalHeadwords() << " in " << kVolumeNames.size() << " volumes";
    if (!empty.isEmpty())
        os << " (empty: " << empty.join(QStringLiteral(", ")).toStdString() << ')';
    os << '\n';
    os << "word forms: " << s.forms << "; е/ё cross-references: " << s.crossReferences << '\n';
    const qint64 size = QFileInfo(out).size();
    os << "file: " << QFileInfo(out).absoluteFilePath().toStdString() << ", " << size << " bytes ("
       << std::fixed << std::setprecision(1) << double(size) / (1024.0 * 1024.0) << " MiB)\n";
}

// The folder of the package's dictionary files: DICTS itself, or its dicts/ folder.
QString dictsFolder(const QString& package) {
    const QString inner = QDir(package).filePath(QStringLiteral("dicts"));
    return QFileInfo(inner).isDir() ? inner : package;
}

int buildOpenCorpora(const Arguments& a, std::ostream& out, std::ostream& err) {
    try {
        const QString folder = dictsFolder(a.package);
        // The build replaces OUT: it must not be one of the files it reads.
        const QString target = QFileInfo(a.out).absoluteFilePath();
        if (QFileInfo(target).absolutePath() == QFileInfo(folder).absoluteFilePath())
            throw std::runtime_error(
                QStringLiteral("%1: the output may not go into the package's folder")
                    .arg(a.out)
                    .toStdString());
        // Before anything is read, as for the hunspell pair: OUT may be none of the files the
        // build reads, by any name.
        QStringList inputs;
        for (const char* name : {"meta.json", "suffixes.json", "gramtab-opencorpora-int.json",
                                 "grammemes.json", "paradigms.array", "words.dawg"})
            inputs << QDir(folder).filePath(QString::fromLatin1(name));
        if (!a.notice.isEmpty())
            inputs << a.notice;
        StoreWriter::checkTarget(a.out, inputs);
        out << "reading " << folder.toStdString() << std::flush;
        const AzPackage package = AzPackage::read(folder);
        out << ": " << package.version().toStdString() << ", " << package.paradigms().size()
            << " paradigms, " << package.wordCount() << " word forms\n";
        const QString notice =
            a.notice.isEmpty()
                ? QString::fromUtf8(kOpenCorporaNotice.data(), qsizetype(kOpenCorporaNotice.size()))
                : readNotice(a.notice);

        out << "reading lexemes and building the form index" << std::flush;
        OpenCorporaBuilder builder(package);
        out << '\n';
        StoreWriter writer(a.out, inputs);
        out << "writing volumes:" << std::flush;
        const OpenCorporaSummary summary =
            builder.write(writer, [&](size_t v) { out << ' ' << kVolumeNames[v] << std::flush; });
        out << '\n';
        for (const QString& h : summary.unreachable)
            err << "tarvel-dict: left out \"" << h.toStdString()
                << "\": no typed text reaches a volume with it\n";

        // The licence of the data (CC BY-SA 3.0) asks for its attribution and licence to travel
        // with it and for changes to be stated; the lookup never opens this table as a volume.
        writer.exec("CREATE TABLE about(key TEXT NOT NULL, value TEXT NOT NULL)");
        const char* row = "INSERT INTO about(key, value) VALUES(?1, ?2)";
        writer.exec(row, {QStringLiteral("source"),
                          QStringLiteral("OpenCorpora (opencorpora.org), morphological dictionary, "
                                         "as compiled in the npm package az 0.2.3")});
        writer.exec(row, {QStringLiteral("version"), package.version()});
        writer.exec(row, {QStringLiteral("notice"), notice});
        writer.exec(row, {QStringLiteral("changes"),
                          QStringLiteral(
                              "Modified version. This dictionary was converted from the "
                              "OpenCorpora morphological dictionary (%1) and changed: each lemma "
                              "is a headword whose entry lists its word forms in grammatical "
                              "order with Russian labels, spellings with е stand for those with "
                              "ё, and the words are split over %2 volumes by their first "
                              "letters. It is licensed under CC BY-SA 3.0, as the original is.")
                              .arg(package.version())
                              .arg(kVolumeNames.size())});
        out << "finishing " << QFileInfo(a.out).fileName().toStdString() << std::flush;
        // Progress that could not be written is lost output: the build fails before it replaces
        // anything.
        if (!out.flush()) {
            err << "tarvel-dict: cannot write the output\n";
            return 2;
        }
        writer.commit();
        out << '\n';

        out << "rows per volume:\n";
        int column = 0;
        size_t largest = 0;
        for (size_t v = 0; v < kVolumeNames.size(); ++v) {
            out << "  " << std::left << std::setw(5) << kVolumeNames[v] << std::right
                << std::setw(6) << summary.rows[v];
            if (++column == 6 || v + 1 == kVolumeNames.size()) {
                out << '\n';
                column = 0;
            }
            if (summary.rows[v] > summary.rows[largest])
                largest = v;
        }
        out << "lexemes: " << summary.lexemes << "; headwords: " << summary.records
            << "; rows with е for ё: " << summary.plainRows << "; rows: " << summary.totalRows()
            << " in " << kVolumeNames.size() << " volumes (largest: " << kVolumeNames[largest]
            << ", " << summary.rows[largest] << " rows)\n";
        out << "word forms: " << summary.forms << " (" << summary.indexForms
            << " spellings); form index: " << summary.indexBytes << " bytes (" << std::fixed
            << std::setprecision(1) << double(summary.indexBytes) / (1024.0 * 1024.0) << " MiB)\n";
        const qint64 size = QFileInfo(writer.target()).size();
        out << "file: " << QFileInfo(writer.target()).absoluteFilePath().toStdString() << ", "
            << size << " bytes (" << std::fixed << std::setprecision(1)
            << double(size) / (1024.0 * 1024.0) << " MiB)\n";
        return 0;
    } catch (const std::exception& e) {
        out << '\n' << std::flush;
        err << "tarvel-dict: " << e.what() << '\n';
        return 1;
    }
}

} // namespace

int runBuild(const QStringList& args, std::ostream& out, std::ostream& err) {
    Arguments a;
    try {
        a = parse(args);
    } catch (const UsageError& e) {
        err << "tarvel-dict build: " << e.text << '\n' << kUsage;
        return 2;
    }
    if (!a.package.isEmpty())
        return buildOpenCorpora(a, out, err);
    try {
        // Before anything is read: a forgotten operand must not have a long build end by
        // replacing the word list it was made from.
        QStringList inputs{a.dic, a.aff};
        if (!a.notice.isEmpty())
            inputs << a.notice;
        StoreWriter::checkTarget(a.out, inputs);
        out << "reading " << a.aff.toStdString() << std::flush;
        const AffixFile affixes = AffixFile::read(a.aff);
        out << ": " << affixes.classes().size() << " suffix classes, " << affixes.ruleCount()
            << " rules\n";
        out << "reading " << a.dic.toStdString() << std::flush;
        const HunspellDictionary dictionary = HunspellDictionary::read(a.dic);
        out << ": " << dictionary.stems().size() << " words\n";
        const QString notice =
            a.notice.isEmpty()
                ? QString::fromUtf8(kHunspellRuNotice.data(), qsizetype(kHunspellRuNotice.size()))
                : readNotice(a.notice);

        StoreWriter writer(a.out, inputs);
        const DictionaryBuilder builder(dictionary, affixes);
        out << "writing volumes:" << std::flush;
        const BuildSummary summary =
            builder.write(writer, [&](size_t v) { out << ' ' << kVolumeNames[v] << std::flush; });
        out << '\n';
        for (const QString& h : summary.unreachable)
            err << "tarvel-dict: left out \"" << h.toStdString()
                << "\": no typed text reaches a volume with it\n";

        // The licence of the data asks that its notice travel with it and that a changed version
        // say so; the lookup never opens this table, which bears no volume's name.
        writer.exec("CREATE TABLE about(key TEXT NOT NULL, value TEXT NOT NULL)");
        const char* row = "INSERT INTO about(key, value) VALUES(?1, ?2)";
        writer.exec(row, {QStringLiteral("source"),
                          fileName(a.dic) + QStringLiteral(", ") + fileName(a.aff)});
        writer.exec(row, {QStringLiteral("notice"), notice});
        writer.exec(row, {QStringLiteral("changes"),
                          QStringLiteral(
                              "Modified version. This dictionary was converted from the hunspell "
                              "files %1 and %2 and changed: each word is a headword followed by "
                              "the word forms generated from its affix rules, spellings with ё "
                              "and with е refer to each other, and the words are split over %3 "
                              "volumes by their first letters.")
                              .arg(fileName(a.dic), fileName(a.aff))
                              .arg(kVolumeNames.size())});
        out << "finishing " << QFileInfo(a.out).fileName().toStdString() << std::flush;
        // Progress that could not be written is lost output: the build fails before it replaces
        // anything.
        if (!out.flush()) {
            err << "tarvel-dict: cannot write the output\n";
            return 2;
        }
        writer.commit();
        out << '\n';
        printSummary(summary, writer.target(), out);
        return 0;
    } catch (const std::exception& e) {
        out << '\n' << std::flush;
        err << "tarvel-dict: " << e.what() << '\n';
        return 1;
    }
}

int runBuild(const QStringList& args) {
    return runBuild(args, std::cout, std::cerr);
}

} // namespace dict
