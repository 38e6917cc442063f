// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontConfigWarmUp.h"

#ifdef TARVEL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontConfigWarmUp::FontConfigWarmUp() {
#ifdef TARVEL_FONTCONFIG
    // FcInit loads the configuration that Qt's font database takes when it first meets a font;
    // loaded already, it is not loaded again.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

void FontConfigWarmUp::wait() {
    if (thread_.joinable())
        thread_.join();
}
