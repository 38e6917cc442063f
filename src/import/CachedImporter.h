// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

namespace access_import {

class ImportObserver;

// Turns an Access dictionary into the SQLite store that the dictionary table reads: runs
// `tarvel-dict import` as a separate process, so that a damaged file cannot bring the caller
// down, into a cache file named after the source's path, size, modification time and content.
// An unchanged source is imported once; a changed one anew, and its old copy is removed.
class CachedImporter {
public:
    struct Options {
        QString tool;      // the tarvel-dict program; empty: the one beside the running program
        QString cacheDir;  // empty: defaultCacheDirectory()
        int timeoutMs = 0; // 0: one minute plus two seconds per MiB of the source
        // How long a failure that is not the file's own is given again at once in this
        // process, rather than a new import at every opening of a volume.
        int retryMs = 60000;
    };

    explicit CachedImporter(Options options = defaultOptions(), ImportObserver* observer = nullptr);
    ~CachedImporter();

    // The path of the SQLite copy of `accessFile`, importing it when there is no valid copy.
    // Throws lookup::Error naming the file and the reason when the import fails; then no copy
    // is left behind. A failure that is the file's own (ReaderEnd::fileAtFault(): the reading
    // refused it or crashed on it, used up its processor time, went round in circles) is kept
    // beside the copies (COPY.failed), so that the same state of the file fails at once, in this
    // process and the next, until it or the import program changes. Any other (a full cache, a
    // stall while the reading waited, a signal from outside, memory that ran out) is only given
    // again for Options::retryMs in this process, then the import is tried anew. The import runs
    // with limits on its time, processor time and memory.
    QString operator()(const QString& accessFile);

    // The cache file that holds, or will hold, the copy of the source as it is now.
    QString cacheFileFor(const QString& accessFile);

    // The user's cache folder as every program finds it (store::Surroundings); empty when
    // there is none.
    static QString defaultCacheDirectory();
    static Options defaultOptions() { return {}; }

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Makes every opening of an Access dictionary in this process import it through a
// CachedImporter with the default options, telling `observer` (which must outlive its use)
// when an import runs.
void installAccessImporter(ImportObserver* observer = nullptr);

} // namespace access_import
