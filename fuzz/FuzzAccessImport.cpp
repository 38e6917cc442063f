// SPDX-License-Identifier: GPL-3.0-or-later
// The Access import on arbitrary bytes, in a process of its own as the program runs it: the
// file is read and its volumes copied into a store, or a clear error says why not.
#include "AccessFile.h"
#include "StoreWriter.h"
#include "VolumeImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("fuzz.mdb"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        AccessFile file(source);
        StoreWriter writer(dir.filePath(QStringLiteral("fuzz.sqlite")));
        volume_import::copyVolumes(file, writer);
        writer.commit();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
