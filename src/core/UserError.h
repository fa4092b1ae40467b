// SPDX-License-Identifier: GPL-3.0-or-later
// An error meant for the user: it ends the step that meets it, and its text
// is shown by the standard error report.
#pragma once

#include <QString>

#include <stdexcept>

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
