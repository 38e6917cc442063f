// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Reads the system's font configuration (fontconfig's files and caches, about a quarter of the
// start where fonts are many) on a second core while Qt starts, before the first text of the
// window needs it. Where Qt does not draw through fontconfig, nothing is done.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    // Waits until the configuration is read: Qt must not begin reading it a second time.
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void wait();

private:
    std::thread thread_;
};
