// SPDX-License-Identifier: GPL-3.0-or-later
// The version check, loaded from its module (keepwire-update.so, beside the
// program as the install lays it out) at the first check(): most runs never
// check, and the network library and what it pulls in cost megabytes.
#pragma once

#include "core/update/VersionCheck.h"

#include <QString>

#include <memory>

class VersionView;

class LazyVersionCheck final : public VersionCheck {
public:
    LazyVersionCheck(VersionView& view, QString settingsDir);
    ~LazyVersionCheck() override;

    // Loads the module first; throws UserError when it cannot be loaded.
    void check() override;
    void completeIfFetched() override;
    void abort() override;
    bool checking() const override;

    // Where the module is looked for.
    static QString modulePath();

private:
    VersionView& m_view;
    QString m_settingsDir;
    std::unique_ptr<VersionCheck> m_check;
};
