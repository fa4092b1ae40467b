// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader takes whatever bytes the file holds: it must never
// crash or hang, and what it reads without error must come back unchanged
// through a save and a second load.
#include "core/settings/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The reader appends the hosts it reads, so each load starts from none.
Settings withoutHosts()
{
    Settings s;
    s.hosts.clear();
    return s;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Settings first = withoutHosts();
    if (SettingsFile::load(bytes, first))
        return 0;
    const QByteArray saved = SettingsFile::saveBytes(first);
    Settings second = withoutHosts();
    if (SettingsFile::load(saved, second) || second != first || SettingsFile::saveBytes(second) != saved)
        std::abort();
    return 0;
}
