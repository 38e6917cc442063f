// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/FileIdentity.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The volumes whose key index a look-up has found to hold (every row's key its headword's, the
// index exactly the rows, the volume readable to its last row), remembered between runs for a
// dictionary file that is the same file, unchanged (lookup::FileIdentity). Checking a volume
// means reading it whole, which costs a short look-up more than all the rest of it; a file that
// changes in any way has a new identity and is checked again. Kept by the user, for the user:
// one small file in the user's cache folder, written whole and renamed into place, read with
// every line checked; a record that cannot be read or written only means checking again. The
// word indexes of a file (form_index, headword_index) are remembered the same way once they
// were checked whole.
// No Qt: the query tool's quick look-up shares it with the store.
namespace checked_volumes {

// Where the record is kept: checked-volumes in the user's cache folder (store::Surroundings);
// nothing when there is none (and on systems other than POSIX ones).
std::optional<std::string> recordFile();

// Whether an earlier run found `volume` of the file with this identity to hold.
bool known(const lookup::FileIdentity& file, std::string_view volume);

// Records that `volume` of the file with this identity, as it was before the volume was
// checked, holds. At most kMaxEntries are kept: when more would be, the lines of the files
// asked of longest ago go, file by file (a file asked of again by known() is newer), and a
// file's lines of how it was before it changed go at once.
void remember(const lookup::FileIdentity& file, std::string_view volume);

inline constexpr std::size_t kMaxEntries = 512;

// The identity of the file that the last store_sql::openReadOnly() of this thread opened, when
// the file at `path` is that very file, as it is now (no rename came between the look at the
// name and the opening); nothing otherwise, and then no volume of it is taken as checked.
std::optional<lookup::FileIdentity> ofOpened(const std::string& path);

// Whether `volume` of the file opened as `opened` (ofOpened()) holds: known from an earlier run
// while the file at `path` is still that file, unchanged; else as `check` finds, and a volume
// found to hold is remembered. What `check` throws goes through.
bool holds(const std::optional<lookup::FileIdentity>& opened, const std::string& path,
           std::string_view volume, const std::function<bool()>& check);

} // namespace checked_volumes
