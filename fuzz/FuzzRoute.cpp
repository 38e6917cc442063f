// SPDX-License-Identifier: GPL-3.0-or-later
// Lowercasing and the routing rule on arbitrary bytes: never an allocation, never a failure,
// always one of the 58 names or "no switch", and nothing beyond the fourth byte counts.
#include "store/ChooseVolume.h"
#include "lookup/Cp1251.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include <sanitizer/allocator_interface.h>

// Every allocation passes the sanitizer's allocator, which reports it here.
static std::atomic<long> gAllocations{0};
static void countAllocation(const volatile void*, size_t) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}
static const int gHooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, nullptr);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)gHooked;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Every byte survives the trip through Unicode.
    if (cp1251::encode(cp1251::decode(text)) != text)
        __builtin_trap();
    const std::string lowered = cp1251::lowercase(text);
    if (lowered.size() != text.size() || cp1251::lowercase(lowered) != lowered)
        __builtin_trap();
    if (lowered.empty())
        return 0;

    const long before = gAllocations.load();
    const auto volume = ChooseVolume(lowered);
    const auto head = ChooseVolume(std::string_view(lowered).substr(0, 4));
    if (gAllocations.load() != before)
        __builtin_trap();
    if (volume != head)
        __builtin_trap();
    if (volume &&
        std::find(kVolumeNames.begin(), kVolumeNames.end(), *volume) == kVolumeNames.end())
        __builtin_trap();
    return 0;
}
