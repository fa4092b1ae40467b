// SPDX-License-Identifier: GPL-3.0-or-later
// The latest-version check as the window drives it (see VersionFetcher,
// which does it). The window holds a LazyVersionCheck, so the network
// library loads only when a check first runs.
#pragma once

class VersionCheck {
public:
    virtual ~VersionCheck() = default;
    virtual void check() = 0;
    virtual void completeIfFetched() = 0;
    virtual void abort() = 0;
    virtual bool checking() const = 0;
};
