// SPDX-License-Identifier: GPL-3.0-or-later
// What the History window's module exports: one function that makes the
// window, which deletes itself when closed.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace HistoryModule {

using Report = std::function<void(const QString& text)>;
using Create = QWidget* (*)(const QString& historyFolder, const QString& settingsDir, const Report& report);
inline constexpr const char* CreateName = "keepwireCreateHistoryWindow";

}
