// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lookup/ConnectionSetting.h"
#include "store/FileIdentity.h"
#include "lookup/Record.h"
#include "lookup/SearchFlow.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace lookup {
class DictionaryTable;
class SqliteStore;
} // namespace lookup

namespace query {

// The look-ups of `tarvel-query lookup` answered from the key index of a dictionary file of
// this program (SqliteStore::findKeyed), one point read a word, where the dictionary table
// would read each volume whole. It follows the search flow's routing (search_flow::lookUp):
// the volume the word's lowercased Windows-1251 bytes name, else the one the flow stands in,
// "a" at first. Whatever it cannot answer exactly (a file without keys, a failure, a word that
// begins no headword, a file that changed) it leaves to the table, which align() first puts
// where the flow would stand, so that output and messages are the table's own.
class PointLookup {
public:
    PointLookup();
    ~PointLookup();
    PointLookup(const PointLookup&) = delete;
    PointLookup& operator=(const PointLookup&) = delete;

    // Connects to the dictionary that `connectionString` names and checks, as the table's first
    // opening would, that its volume "a" can be read. False, keeping nothing, when the file
    // has no keys or anything fails: the table must then open as it always did.
    bool start(const QString& connectionString);
    // Leaves the file read so far and starts anew on the one the setting finds now (a file
    // replaced or rewritten since), where the flow stands; start()'s result.
    bool restart(const QString& connectionString);

    // The record the flow would make current for `word` (not empty); nothing when the table
    // must answer.
    std::optional<lookup::Record> find(const QString& word);

    // The record of the headword `headword` itself in `volume` (its home, or the table of the
    // headwords no volume holds), found through the key index; `answered` is false, and the
    // table must answer, where the index cannot (no keys, a failure, a file that changed). The
    // flow stays where it stands.
    std::optional<lookup::Record> exact(const QString& volume, const QString& headword,
                                        bool& answered);
    // The look-ups read the file in one reading, taken at the first of them and kept until
    // pause(): called before the run waits for more words, so that the file is not held by a
    // run that is idle.
    void pause();
    // The flow reads `word` without a look-up of its own: it stands in the volume the word
    // routes to, if any.
    void note(const QString& word);
    // The flow stands in `volume`, as a run begun elsewhere left it.
    void standIn(const QString& volume) { volume_ = volume; }

    // Puts the table on the volume the flow would stand in before looking up `word`, reading
    // it unless it is open there already; throws lookup::Error as the table's switch does.
    void align(lookup::DictionaryTable& table, const QString& word);
    // After the table has answered: the flow stands where the table does.
    void follow(const lookup::DictionaryTable& table);

private:
    // The volume the flow stands in after a text routed so: the one the rule names, else the
    // one it stood in.
    QString standsIn(const lookup::search_flow::Route& where) const;
    bool sameFile() const;
    void stop();

    std::optional<lookup::ConnectionSetting> setting_;
    std::unique_ptr<lookup::SqliteStore> store_;
    QString file_;
    bool direct_ = false; // file_ is the SQLite file found, not an Access file's copy
    std::optional<lookup::FileIdentity> identity_;
    QString volume_ = QStringLiteral("a");
};

} // namespace query
