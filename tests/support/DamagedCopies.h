// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Calls `probe` with every cut of `data` (every length shorter than it) and with every copy of
// it that has one byte flipped: the damage a stored index must survive with an error, never a
// read outside it.
template <typename Probe> void forEachDamagedCopy(const QByteArray& data, Probe&& probe) {
    for (qsizetype size = 0; size < data.size(); ++size)
        probe(data.left(size));
    for (qsizetype i = 0; i < data.size(); ++i) {
        QByteArray damaged = data;
        damaged[i] = char(damaged[i] ^ 0x5A);
        probe(damaged);
    }
}
