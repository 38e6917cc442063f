// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace access_import {

// Whether this is a build under AddressSanitizer, which reserves terabytes of address space
// for its own bookkeeping. Such a build is a test build: the memory caps that stop a damaged
// Access file from allocating without end would only stop the import itself there, so they
// are left off.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace access_import
