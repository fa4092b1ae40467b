// SPDX-License-Identifier: GPL-3.0-or-later
// The version-check module's one entry point (see UpdateModule.h).
#include "update/UpdateModule.h"

#include "update/VersionFetcher.h"

extern "C" Q_DECL_EXPORT VersionCheck* keepwireCreateVersionCheck(VersionView& view, const QString& settingsDir)
{
    return new VersionFetcher(view, settingsDir);
}
