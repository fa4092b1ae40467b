// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which key presses count as typing in a field.
#include <QKeyEvent>

namespace TypedKeys {

// A key that brings a character. Tab and Ctrl+Tab carry a tab character,
// yet only move the focus or turn the page.
inline bool bringsCharacter(const QKeyEvent* event)
{
    return !event->text().isEmpty() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
}

}  // namespace TypedKeys
