// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/IndexBytes.h"

// The bytes of the stored indexes (store/IndexBytes.h) under the names the lexicon's tables
// read them by.
namespace lexicon {

using store::IndexBytes;
using store::MemoryBytes;
using store::OwnedBytes;
namespace index_layout = store::index_layout;
namespace stored_blob {
using store::Damaged;
} // namespace stored_blob

} // namespace lexicon
