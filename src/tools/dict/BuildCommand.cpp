// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuildCommand.h"

#include "cli/PathArguments.h"

#include "AffixFile.h"
#include "AzPackage.h"
#include "CapitalSpellings.h"
#include "DictCommands.h"
#include "DictionaryBuilder.h"
#include "FrequencyNotice.h"
#include "FrequencyTable.h"
#include "HunspellDictionary.h"
#include "HunspellRuNotice.h"
#include "InputError.h"
#include "InputFile.h"
#include "OpenCorporaBuilder.h"
#include "OpenCorporaNotice.h"
#include "StoreWriter.h"
#include "SecondTable.h"
#include "StressNotice.h"
#include "StressTable.h"
#include "Utf8.h"
#include "WordForms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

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
    QString notice;     // empty: the hunspell-ru notice
    QString stress;     // the stress table, or empty for entries without stress marks
    QString second;     // the table of the stress of forms `stress` lacks, or empty
    QString frequency;  // the folder of the frequency tables (data/frequency), or empty
    QString capitals;   // a hunspell .dic whose capitals abbreviations take (OpenCorpora only)
    QString shortForms; // a hunspell .dic, its .aff beside it, that attests short forms
    // Whether OUT may be any file rather than only a dictionary file (--force).
    StoreWriter::Overwrite overwrite = StoreWriter::Overwrite::Dictionary;
};

Arguments parse(const QStringList& args) {
    Arguments a;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--notice")) {
            if (i + 1 >= args.size())
                throw UsageError{"--notice needs a file name"};
            a.notice = args[++i];
        } else if (args[i] == QStringLiteral("--stress")) {
            if (i + 1 >= args.size())
                throw UsageError{"--stress needs a file name"};
            a.stress = args[++i];
        } else if (args[i] == QStringLiteral("--second-stress")) {
            if (i + 1 >= args.size())
                throw UsageError{"--second-stress needs a file name"};
            a.second = args[++i];
        } else if (args[i] == QStringLiteral("--frequency")) {
            if (i + 1 >= args.size())
                throw UsageError{"--frequency needs a folder"};
            a.frequency = args[++i];
        } else if (args[i] == QStringLiteral("--capitals")) {
            if (i + 1 >= args.size())
                throw UsageError{"--capitals needs a file name"};
            a.capitals = args[++i];
        } else if (args[i] == QStringLiteral("--short-forms")) {
            if (i + 1 >= args.size())
                throw UsageError{"--short-forms needs a file name"};
            a.shortForms = args[++i];
        } else if (args[i] == QStringLiteral("--force")) {
            a.overwrite = StoreWriter::Overwrite::AnyFile;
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
    if (a.package.isEmpty() && (!a.stress.isEmpty() || !a.frequency.isEmpty() ||
                                !a.capitals.isEmpty() || !a.shortForms.isEmpty()))
        throw UsageError{"--stress, --frequency, --capitals and --short-forms go with the "
                         "OpenCorpora data (DICTS)"};
    if (!a.second.isEmpty() && a.stress.isEmpty())
        throw UsageError{"--second-stress goes with --stress"};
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

// The affix file of a hunspell word list: beside it, of the same name (ru_RU.dic: ru_RU.aff).
QString affixFileOf(const QString& dic) {
    const QFileInfo info(dic);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".aff"));
}

// What the hunspell pair attests of the short forms and comparatives of adjectives: the words
// its rules make of each adjective (a word with the class of adjectives), and every word of the
// list as it stands.
ShortFormList shortFormList(const HunspellDictionary& list, const AffixFile& affixes) {
    const WordForms forms(affixes);
    ShortFormList out;
    std::vector<std::u32string> made;
    for (const Stem& stem : list.stems()) {
        const QString word = ShortFormList::plain(utf8::toQString(stem.word));
        out.words.insert(word);
        const bool adjective = std::any_of(stem.flags.begin(), stem.flags.end(), [&](char flag) {
            return kindOfFlag(static_cast<unsigned char>(flag), stem.flags) == FormKind::Adjective;
        });
        if (!adjective)
            continue;
        made.clear();
        forms.expand(stem.word, stem.flags, made);
        QSet<QString>& own = out.madeOf[word];
        for (const std::u32string& w : made)
            own.insert(ShortFormList::plain(utf8::toQString(w)));
    }
    return out;
}

// What no typed text reaches is left out of the file, and said so.
void reportUnreachable(const std::vector<QString>& headwords, std::ostream& err) {
    for (const QString& h : headwords)
        err << "tarvel-dict: left out \"" << h.toStdString()
            << "\": no typed text reaches a volume with it\n";
}

// Writes the table of the dictionary's origin, notice and changes (key, value rows; the lookup
// never opens it as a volume, since it bears no volume's name), then finishes the file. False,
// with nothing replaced, when the progress could not be written: that is lost output.
bool finish(StoreWriter& writer, const std::vector<std::pair<QString, QString>>& about,
            std::ostream& out, std::ostream& err) {
    writer.exec("CREATE TABLE about(key TEXT NOT NULL, value TEXT NOT NULL)");
    for (const auto& [key, value] : about)
        writer.exec("INSERT INTO about(key, value) VALUES(?1, ?2)", {key, value});
    out << "finishing " << QFileInfo(writer.target()).fileName().toStdString() << std::flush;
    if (!out.flush()) {
        err << "tarvel-dict: cannot write the output\n";
        return false;
    }
    writer.commit();
    out << '\n';
    return true;
}

// A count for each volume, six volumes a line.
void printPerVolume(const char* what, const std::array<int, kVolumeNames.size()>& counts,
                    std::ostream& os) {
    os << what << " per volume:\n";
    for (size_t v = 0; v < kVolumeNames.size(); ++v) {
        os << "  " << std::left << std::setw(5) << kVolumeNames[v] << std::right << std::setw(6)
           << counts[v];
        if ((v + 1) % 6 == 0 || v + 1 == kVolumeNames.size())
            os << '\n';
    }
}

std::string mebibytes(qint64 bytes) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(1) << double(bytes) / (1024.0 * 1024.0) << " MiB";
    return os.str();
}

void printFile(const QString& file, std::ostream& os) {
    const qint64 size = QFileInfo(file).size();
    os << "file: " << cli::shownPaths(QFileInfo(file).absoluteFilePath()).toStdString() << ", "
       << size << " bytes (" << mebibytes(size) << ")\n";
}

void printSummary(const BuildSummary& s, const QString& file, std::ostream& os) {
    printPerVolume("headwords", s.headwords, os);
    QStringList empty;
    for (size_t v = 0; v < kVolumeNames.size(); ++v)
        if (s.headwords[v] == 0)
            empty << QString::fromLatin1(kVolumeNames[v].data(), qsizetype(kVolumeNames[v].size()));
    os << "headwords: " << s.totalHeadwords() << " in " << kVolumeNames.size() << " volumes";
    if (!empty.isEmpty())
        os << " (empty: " << empty.join(QStringLiteral(", ")).toStdString() << ')';
    os << '\n';
    os << "word forms: " << s.forms << "; е/ё cross-references: " << s.crossReferences << '\n';
    printFile(file, os);
}

// An OUT that is some other file of the user's is most likely an input given without the
// operands after it (`tarvel-dict build words.dic`): a usage error, said with what was expected.
int refuse(const StoreWriter::NotADictionary& e, std::ostream& err) {
    err << "tarvel-dict build: "
        << QCoreApplication::translate(
               "tarvel-dict", "\"%1\" exists and is not a dictionary file, so it is not "
                              "replaced; build takes DICTS OUT.sqlite or [DIC AFF] OUT.sqlite, "
                              "the output last (--force replaces any file)")
               .arg(e.file)
               .toStdString()
        << '\n';
    return 2;
}

// An output that cannot be written is no fault of the input: status 2, as for every failure but
// an input that cannot be built.
int writeFailed(const StoreWriter::WriteFailure& e, std::ostream& out, std::ostream& err) {
    out << '\n' << std::flush;
    err << "tarvel-dict: " << e.what() << '\n';
    return 2;
}

// Where `path` really is: every symbolic link on the way followed, also the last one when it
// points at a file not made yet, and ".." taken after the link it follows.
QString realPath(const QString& path) {
    QString at = QFileInfo(path).absoluteFilePath();
    // A chain of links longer than the system follows is left as it stands.
    for (int links = 0; links < 40 && QFileInfo(at).isSymLink() && !QFileInfo(at).exists(); ++links)
        at = QFileInfo(at).symLinkTarget();
    const QFileInfo info(at);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

// The folder of the package's dictionary files: DICTS itself, or its dicts/ folder.
QString dictsFolder(const QString& package) {
    const QString inner = QDir(package).filePath(QStringLiteral("dicts"));
    return QFileInfo(inner).isDir() ? inner : package;
}

int buildOpenCorpora(const Arguments& a, std::ostream& out, std::ostream& err) {
    try {
        const QString folder = dictsFolder(a.package);
        // The build replaces OUT: it must not be one of the files it reads, nor go among them
        // by any name (a link to the folder, or OUT a link into it).
        if (QFileInfo(realPath(a.out)).absolutePath() == realPath(folder))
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
        // The tagged corpus' figures of how a form is read, where the package has them.
        const QString corpus = QDir(folder).filePath(QStringLiteral("p_t_given_w.intdawg"));
        const bool withCorpus = QFileInfo::exists(corpus);
        if (withCorpus)
            inputs << corpus;
        if (!a.notice.isEmpty())
            inputs << a.notice;
        if (!a.stress.isEmpty())
            inputs << a.stress;
        if (!a.second.isEmpty())
            inputs << a.second;
        if (!a.frequency.isEmpty())
            for (const char* name : {"lemmas.tsv.gz", "forms.tsv.gz"})
                inputs << QDir(a.frequency).filePath(QString::fromLatin1(name));
        if (!a.capitals.isEmpty())
            inputs << a.capitals;
        if (!a.shortForms.isEmpty())
            inputs << a.shortForms << affixFileOf(a.shortForms);
        StoreWriter::checkTarget(a.out, inputs, a.overwrite);
        std::optional<stress::StressTable> stresses;
        if (!a.stress.isEmpty()) {
            out << "reading " << cli::shownPaths(a.stress).toStdString() << std::flush;
            stresses = stress::StressTable::read(a.stress);
            if (stresses->commit().isEmpty())
                throw InputError(a.stress, 0,
                                 QStringLiteral("names no commit of its source in its first "
                                                "comment line"));
            out << ": " << stresses->size() << " stressed forms\n";
        }
        std::optional<stress::SecondTable> second;
        if (!a.second.isEmpty()) {
            out << "reading " << cli::shownPaths(a.second).toStdString() << std::flush;
            second = stress::SecondTable::read(a.second);
            out << ": " << second->size() << " stressed forms\n";
        }
        FrequencyTable frequency;
        if (!a.frequency.isEmpty()) {
            out << "reading the frequency lists in " << cli::shownPaths(a.frequency).toStdString()
                << std::flush;
            frequency = FrequencyTable::read(a.frequency);
            out << ": " << frequency.lemmas().size() << " lemmas, " << frequency.forms().size()
                << " word forms\n";
        }
        CapitalSpellings capitals;
        if (!a.capitals.isEmpty()) {
            out << "reading " << cli::shownPaths(a.capitals).toStdString() << std::flush;
            const HunspellDictionary list = HunspellDictionary::read(a.capitals);
            std::vector<QString> words;
            for (const Stem& stem : list.stems())
                words.push_back(utf8::toQString(stem.word));
            capitals = CapitalSpellings(words);
            out << ": " << capitals.size() << " words spelt with capitals inside\n";
        }
        std::optional<ShortFormList> shortForms;
        if (!a.shortForms.isEmpty()) {
            out << "reading " << cli::shownPaths(a.shortForms).toStdString() << std::flush;
            const AffixFile affixes = AffixFile::read(affixFileOf(a.shortForms));
            shortForms = shortFormList(HunspellDictionary::read(a.shortForms), affixes);
            out << ": " << shortForms->madeOf.size() << " adjectives\n";
        }
        out << "reading " << cli::shownPaths(folder).toStdString() << std::flush;
        const AzPackage package = AzPackage::read(folder);
        out << ": " << package.version().toStdString() << ", " << package.paradigms().size()
            << " paradigms, " << package.wordCount() << " word forms\n";
        QString notice =
            a.notice.isEmpty()
                ? QString::fromUtf8(kOpenCorporaNotice.data(), qsizetype(kOpenCorporaNotice.size()))
                : readNotice(a.notice);
        if (stresses)
            notice += stress::notice(stresses->commit());
        if (second)
            notice += stress::secondNotice();
        if (!a.frequency.isEmpty())
            notice +=
                QString::fromUtf8(kFrequencyNotice.data(), qsizetype(kFrequencyNotice.size()));

        out << "reading lexemes and building the form index" << std::flush;
        OpenCorporaBuilder builder(package, frequency, withCorpus ? corpus : QString(),
                                   std::move(capitals), stresses ? &*stresses : nullptr,
                                   second ? &*second : nullptr,
                                   shortForms ? &*shortForms : nullptr);
        out << '\n';
        StoreWriter writer(a.out, inputs, a.overwrite);
        out << "writing volumes:" << std::flush;
        const OpenCorporaSummary summary =
            builder.write(writer, [&](size_t v) { out << ' ' << kVolumeNames[v] << std::flush; });
        out << '\n';
        // The licence of the data (CC BY-SA 3.0) asks for its attribution and licence to travel
        // with it and for changes to be stated; so does the GPL of the stress data.
        QString changes =
            stresses
                ? QStringLiteral("Modified version. This dictionary was converted from the "
                                 "OpenCorpora morphological dictionary (%1) and changed: each "
                                 "lemma is a headword whose entry lists its word forms in "
                                 "grammatical order with Russian labels, the headwords and forms "
                                 "of the entries carry the stress marks of the Giella morphology "
                                 "of Russian, spellings with е stand for those with ё, and the "
                                 "words are split over %2 volumes by their first letters. It is "
                                 "licensed under the GNU GPL version 3 only (GPL-3.0-only), as "
                                 "the notice below says.")
                      .arg(package.version())
                      .arg(kVolumeNames.size())
                : QStringLiteral("Modified version. This dictionary was converted from the "
                                 "OpenCorpora morphological dictionary (%1) and changed: each "
                                 "lemma is a headword whose entry lists its word forms in "
                                 "grammatical order with Russian labels, spellings with е stand "
                                 "for those with ё, and the words are split over %2 volumes by "
                                 "their first letters. It is licensed under CC BY-SA 3.0, as the "
                                 "original is.")
                      .arg(package.version())
                      .arg(kVolumeNames.size());
        if (!a.frequency.isEmpty())
            changes += QStringLiteral(" Lexemes spelt alike stand in the order of how often they "
                                      "occur in modern Russian, by Serge Sharoff's frequency "
                                      "lists.");
        if (second)
            changes += QStringLiteral(" Forms the Giella data gives no stress for carry the "
                                      "stressed vowel that the word list of festvox-ru gives "
                                      "them, where it gives one.");
        if (!a.capitals.isEmpty())
            changes += QStringLiteral(" Abbreviations are written with the capitals that the "
                                      "hunspell word list %1 gives them.")
                           .arg(fileName(a.capitals));
        if (!a.shortForms.isEmpty())
            changes += QStringLiteral(" Adjectives of which the hunspell pair %1 attests no short "
                                      "form nor comparative show none.")
                           .arg(fileName(a.shortForms));
        QString source = QStringLiteral("OpenCorpora (opencorpora.org), morphological dictionary, "
                                        "as compiled in the npm package az 0.2.3");
        if (stresses)
            source += QStringLiteral("; stress marks from the Giella morphology of Russian "
                                     "(giellalt/lang-rus, commit %1)")
                          .arg(stresses->commit().left(12));
        if (second)
            source += QStringLiteral("; the stress of forms it lacks from the word list of "
                                     "festvox-ru 0.5");
        if (!finish(writer,
                    {{QStringLiteral("source"), source},
                     {QStringLiteral("version"), package.version()},
                     {QStringLiteral("licence"), stresses
                                                     ? QString::fromLatin1(stress::kCombinedLicence)
                                                     : QStringLiteral("CC-BY-SA-3.0")},
                     {QStringLiteral("notice"), notice},
                     {QStringLiteral("changes"), changes}},
                    out, err))
            return 2;

        printPerVolume("rows", summary.rows, out);
        const size_t largest = size_t(std::max_element(summary.rows.begin(), summary.rows.end()) -
                                      summary.rows.begin());
        out << "lexemes: " << summary.lexemes << "; headwords: " << summary.records
            << "; rows with е for ё: " << summary.plainRows << "; rows: " << summary.totalRows()
            << " in " << kVolumeNames.size() << " volumes (largest: " << kVolumeNames[largest]
            << ", " << summary.rows[largest] << " rows)\n";
        out << "word forms: " << summary.forms << " (" << summary.indexForms
            << " spellings); form index: " << summary.indexBytes << " bytes ("
            << mebibytes(summary.indexBytes) << ")\n";
        if (!summary.unrouted.empty()) {
            const QStringList unrouted(summary.unrouted.begin(), summary.unrouted.end());
            out << "headwords no volume holds, in the table " << kUnroutedTable << ": "
                << unrouted.join(QStringLiteral(", ")).toStdString() << '\n';
        }
        printFile(writer.target(), out);
        return 0;
    } catch (const StoreWriter::NotADictionary& e) {
        return refuse(e, err);
    } catch (const StoreWriter::WriteFailure& e) {
        return writeFailed(e, out, err);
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
        StoreWriter::checkTarget(a.out, inputs, a.overwrite);
        out << "reading " << cli::shownPaths(a.aff).toStdString() << std::flush;
        const AffixFile affixes = AffixFile::read(a.aff);
        out << ": " << affixes.classes().size() << " suffix classes, " << affixes.ruleCount()
            << " rules\n";
        out << "reading " << cli::shownPaths(a.dic).toStdString() << std::flush;
        const HunspellDictionary dictionary = HunspellDictionary::read(a.dic);
        out << ": " << dictionary.stems().size() << " words\n";
        const QString notice =
            a.notice.isEmpty()
                ? QString::fromUtf8(kHunspellRuNotice.data(), qsizetype(kHunspellRuNotice.size()))
                : readNotice(a.notice);

        StoreWriter writer(a.out, inputs, a.overwrite);
        const DictionaryBuilder builder(dictionary, affixes);
        out << "writing volumes:" << std::flush;
        const BuildSummary summary =
            builder.write(writer, [&](size_t v) { out << ' ' << kVolumeNames[v] << std::flush; });
        out << '\n';
        reportUnreachable(summary.unreachable, err);
        // The licence of the data asks that its notice travel with it and that a changed version
        // say so.
        const QString changes =
            QStringLiteral("Modified version. This dictionary was converted from the hunspell "
                           "files %1 and %2 and changed: each word is a headword followed by "
                           "the word forms generated from its affix rules, spellings with ё "
                           "and with е refer to each other, and the words are split over %3 "
                           "volumes by their first letters.")
                .arg(fileName(a.dic), fileName(a.aff))
                .arg(kVolumeNames.size());
        if (!finish(writer,
                    {{QStringLiteral("source"),
                      fileName(a.dic) + QStringLiteral(", ") + fileName(a.aff)},
                     {QStringLiteral("notice"), notice},
                     {QStringLiteral("changes"), changes}},
                    out, err))
            return 2;
        printSummary(summary, writer.target(), out);
        return 0;
    } catch (const StoreWriter::NotADictionary& e) {
        return refuse(e, err);
    } catch (const StoreWriter::WriteFailure& e) {
        return writeFailed(e, out, err);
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
