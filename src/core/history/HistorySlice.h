// SPDX-License-Identifier: GPL-3.0-or-later
// Part of a loaded range as if that part alone had been loaded: its echoes,
// and the spans and outages cut to it. The window loads a margin around what
// it shows, so that scrolling reads no file, and takes the statistics and the
// exports of the part shown from it.
#pragma once

#include "core/history/HistoryData.h"

namespace HistorySlice {

HistoryData of(const HistoryData& data, qint64 from, qint64 to);

}
