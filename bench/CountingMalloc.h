// SPDX-License-Identifier: GPL-3.0-or-later
// Every malloc, calloc and realloc of the program counted, so a benchmark can
// tell how many a step makes.
#pragma once

#include <atomic>

extern std::atomic<long> allocationCount;
