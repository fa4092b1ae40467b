// SPDX-License-Identifier: GPL-3.0-or-later
// Where the update server is and how to log in to it: the file update.conf
// in the settings directory, with lines "host=", "user=", "password=" and an
// optional "port=" (21 when absent). There are no built-in values.
#pragma once

#include <QString>

struct UpdateServerConfig {
    QString host;
    QString user;
    QString password;
    quint16 port = 21;

    static const QString FileName;

    // Reads settingsDir/update.conf. Throws std::runtime_error with the text
    // to show when the file is missing, malformed, or holds a password while
    // other users may read it. The password never appears in an error.
    static UpdateServerConfig load(const QString& settingsDir);
};
