// Where the update server is and how to log in to it: the file update.conf
// in the settings directory, with lines "host=", "user=", "password=" and an
// optional "port=" (21 when absent). There are no built-in values.
#pragma once

#include <QString>

struct TUpdateConfig {
    QString Host;
    QString User;
    QString Password;
    quint16 Port = 21;

    static const QString FileName;

    // Reads settingsDir/update.conf. Throws std::runtime_error with the text
    // to show when the file is missing, malformed, or holds a password while
    // other users may read it. The password never appears in an error.
    static TUpdateConfig Load(const QString& settingsDir);
};
