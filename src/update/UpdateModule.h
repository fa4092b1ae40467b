// SPDX-License-Identifier: GPL-3.0-or-later
// What the version-check module exports: one function that makes the check.
#pragma once

class QString;
class VersionCheck;
class VersionView;

namespace UpdateModule {

using Create = VersionCheck* (*)(VersionView& view, const QString& settingsDir);
inline constexpr const char* CreateName = "keepwireCreateVersionCheck";

}
