// SPDX-License-Identifier: GPL-3.0-or-later
// The echo component's fatal handler for tests: an exception the test sees,
// where the program's handler would end the process.
#pragma once

#include <QString>

#include <stdexcept>

inline void throwFatal(const QString& message) { throw std::runtime_error(message.toStdString()); }
