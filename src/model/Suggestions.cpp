// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Suggestions.h"

#include "lookup/DatabaseLocator.h"
#include "store/RegularFile.h"
#include "lookup/SearchFlow.h"
#include "lookup/SqliteStore.h"
#include "store/IndexFile.h"
#include "store/FileIdentity.h"
#include "store/Locator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace model {

// Both this and display() fill their aggregates by position, so they depend on the field order
// kind, word, headword, labels, cost in both structs.
Suggestion Suggestion::of(const lexicon::Suggestion& line) {
    return {line.kind, QString::fromStdString(line.word), QString::fromStdString(line.headword),
            QString::fromStdString(line.labels), line.cost};
}

// Converts the fields back to UTF-8 and lets the lexicon's own display() word the line, so the
// wording rules stay in one place. Each call pays for these conversions.
QString Suggestion::display(const QString& typed) const {
    const lexicon::Suggestion line{kind, word.toStdString(), headword.toStdString(),
                                   labels.toStdString(), cost};
    return QString::fromStdString(line.display(typed.toStdString()));
}

// Text over the length limit gets a default Answer (no miss, Via::Nothing, no lines) without
// touching the budget. The length is in UTF-16 units, so a character outside the basic plane, such
// as an emoji, counts as two.
Answer suggest(const lexicon::Suggester& suggester, const QString& typed,
               lexicon::SearchBudget* budget, lexicon::Suggester::TextIs textIs) {
    Answer answer;
    // Counted as typed, before the marks that composing drops.
    if (std::size_t(typed.size()) > lexicon::Suggester::kMaxWordLength)
        return answer;
    const lexicon::Suggester::Answer found =
        suggester.suggest(lookup::search_flow::composed(typed).toStdString(), budget, textIs);
    answer.miss = found.miss;
    answer.via = found.via;
    answer.lines.reserve(found.lines.size());
    for (const lexicon::Suggestion& line : found.lines)
        answer.lines.push_back(Suggestion::of(line));
    return answer;
}

// Only store::FileError is turned into lookup::Error; anything else, such as std::bad_alloc,
// passes through to the caller. File names go out through encodeName(), and errorOf() reverses
// that with decodeName().
lexicon::Suggester loadSuggester(const QString& dictionaryFile, const QString& fallbackFile) {
    try {
        return lexicon::Suggester::load(QFile::encodeName(dictionaryFile).toStdString(),
                                        QFile::encodeName(fallbackFile).toStdString());
    } catch (const store::FileError& e) {
        throw errorOf(e);
    }
}

lexicon::Suggester loadSuggester(const QString& dictionaryFile, const QString& fallbackFile,
                                 std::optional<lookup::Error>* damaged) {
    std::optional<store::FileError> failure;
    try {
        lexicon::Suggester suggester =
            lexicon::Suggester::load(QFile::encodeName(dictionaryFile).toStdString(),
                                     QFile::encodeName(fallbackFile).toStdString(), &failure);
        // A failure here did not stop the load, so the suggester is still returned. `*damaged` is
        // written only in this case, and a null `damaged` means the caller does not want to hear
        // of it.
        if (failure && damaged)
            damaged->emplace(errorOf(*failure));
        return suggester;
    } catch (const store::FileError& e) {
        throw errorOf(e);
    }
}

FileWords fileWords(const QString& dictionaryFile, const QString& fallbackFile,
                    std::function<void(const QString&)> tell) {
    struct State {
        std::optional<lookup::FileIdentity> loadedFrom;
        bool loaded = false;
        bool formsLost = false;
        QStringList told;
    };
    // The three functions share this state through the pointer, and copies of them do too, so it
    // lives as long as the last one. Their [=] also copies both paths and `tell`, so the caller's
    // references may end before they do. Nothing here locks.
    const auto state = std::make_shared<State>();
    FileWords words;
    words.load = [=] {
        // Taken before the reading: a change while it reads is met at the next look.
        state->loadedFrom = lookup::FileIdentity::of(dictionaryFile);
        // Set before the load, which may throw: a failed load still counts as made from this
        // identity. SuggestionService then keeps its empty suggester and does not try again on
        // every request, until the file changes.
        state->loaded = true;
        state->formsLost = false;
        std::optional<lookup::Error> damaged;
        lexicon::Suggester suggester = loadSuggester(dictionaryFile, fallbackFile, &damaged);
        state->formsLost = suggester.formsLost();
        // Compared by message text and kept across reloads: the same damage met in three loads is
        // told once, while a different message is told as well.
        if (damaged && !state->told.contains(damaged->message())) {
            state->told << damaged->message();
            tell(damaged->message());
        }
        return suggester;
    };
    words.loadedIsCurrent = [=] {
        // True before the first load, as nothing loaded can be out of date yet.
        return !state->loaded || lookup::FileIdentity::of(dictionaryFile) == state->loadedFrom;
    };
    words.formsLost = [=] { return state->formsLost; };
    return words;
}

// Where a message has two places, both go into one arg() call: a "%2" inside a file name is then
// left as it is, not taken for the place of the reason.
lookup::Error errorOf(const store::FileError& e) {
    using Kind = store::FileError::Kind;
    const QString file = QFile::decodeName(QByteArray::fromStdString(e.file()));
    const QString reason = QString::fromStdString(e.reason());
    switch (e.kind()) {
    case Kind::Missing:
        return lookup::Error(
            QCoreApplication::translate("lookup", "The dictionary file \"%1\" does not exist")
                .arg(file));
    case Kind::Unreachable:
        return lookup::Error(
            QCoreApplication::translate("lookup", "The dictionary \"%1\" cannot be opened: %2")
                .arg(file,
                     QString::fromStdString(store::regular_file::errorText(e.systemError()))));
    case Kind::NotAFile: {
        using store::regular_file::Kind;
        // The kind is recovered from the exact English words of reason(), so these strings must
        // match those the error is thrown with; "a pipe" gives Pipe, and any other wording falls
        // to Device. The inner Kind hides FileError's within this block.
        const Kind kind = e.reason() == "a folder"   ? Kind::Folder
                          : e.reason() == "a pipe"   ? Kind::Pipe
                          : e.reason() == "a socket" ? Kind::Socket
                                                     : Kind::Device;
        return lookup::Error(
            QCoreApplication::translate("lookup", "\"%1\" is %2, not a dictionary file")
                .arg(file, QString::fromStdString(store::regular_file::kindName(kind))));
    }
    case Kind::Empty:
        return lookup::Error(QCoreApplication::translate(
                                 "lookup", "The file \"%1\" is empty, not a dictionary database")
                                 .arg(file));
    case Kind::NotADatabase:
        return lookup::Error(
            QCoreApplication::translate("lookup", "The file \"%1\" is not a dictionary database")
                .arg(file));
    case Kind::Locked:
        return lookup::Error(
            QCoreApplication::translate(
                "lookup",
                "The dictionary \"%1\" is locked by another program; try again when it is done")
                .arg(file));
    case Kind::Damaged:
        return lookup::Error(
            QCoreApplication::translate("lookup", "The dictionary \"%1\" is damaged: %2")
                .arg(file, reason));
    case Kind::IndexDamaged:
        // What is wrong with an index is told as the index's reader finds it, in English.
        if (e.file().empty())
            return lookup::Error(reason);
        // The same sentence as for Damaged, but left untranslated to match its English reason.
        return lookup::Error(
            QStringLiteral("The dictionary \"%1\" is damaged: %2").arg(file, reason));
    case Kind::CannotOpen:
        return lookup::Error(
            QCoreApplication::translate("lookup", "The dictionary \"%1\" cannot be opened: %2")
                .arg(file, reason));
    case Kind::CannotRead:
        return lookup::Error(
            QCoreApplication::translate("lookup", "The dictionary \"%1\" cannot be read: %2")
                .arg(file, reason));
    }
    // Reached only by a kind that no case above names.
    return lookup::Error(QString::fromUtf8(e.what()));
}

QString defaultDictionaryFile() {
    // The path arrives as native bytes, hence decodeName(). With no file found the result is a
    // null QString, for which isEmpty() is true.
    const std::optional<std::string> file =
        store::defaultDictionaryFile(store::Surroundings::current());
    return file ? QFile::decodeName(QByteArray::fromStdString(*file)) : QString();
}

} // namespace model
