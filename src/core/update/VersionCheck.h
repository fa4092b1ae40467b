// SPDX-License-Identifier: GPL-3.0-or-later
// The latest-version check as the window drives it (see VersionFetcher,
// which does it). The window holds a LazyVersionCheck, so the network
// library loads only when a check first runs.
#pragma once

#include <stdexcept>

// No update server is set up, so no check can start: no fault, and told as
// information, not as an error.
class UpdateServerNotSetUp : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VersionCheck {
public:
    virtual ~VersionCheck() = default;
    // Throws UpdateServerNotSetUp, or std::runtime_error when the check
    // cannot start.
    virtual void check() = 0;
    virtual void completeIfFetched() = 0;
    virtual void abort() = 0;
    virtual bool checking() const = 0;
};
