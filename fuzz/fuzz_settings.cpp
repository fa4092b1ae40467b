// The settings reader takes whatever bytes the file holds: it must never
// crash or hang, and what it reads without error must come back unchanged
// through a save and a second load.
#include "core/settings/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TSettings first;
    if (SettingsFile::Load(bytes, first))
        return 0;
    const QByteArray saved = SettingsFile::SaveBytes(first);
    TSettings second;
    if (SettingsFile::Load(saved, second) || second != first
        || SettingsFile::SaveBytes(second) != saved)
        std::abort();
    return 0;
}
