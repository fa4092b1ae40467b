// SPDX-License-Identifier: GPL-3.0-or-later
// The system's clocks: CLOCK_REALTIME and CLOCK_MONOTONIC, which NTP slews
// alike, so only a step or a suspend parts them.
#pragma once

#include "core/history/HistoryClock.h"

class SystemHistoryClock final : public HistoryClock {
public:
    qint64 wallMs() const override;
    qint64 monotonicMs() const override;
};
