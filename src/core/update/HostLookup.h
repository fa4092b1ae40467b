// Looks a host name up within a time limit. The system's resolver takes as
// long as its own settings say (seconds per name server and attempt), and a
// blocking lookup cannot be cut short; so the lookup runs on a thread of its
// own, which is left to finish by itself when the time is up.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace HostLookup {
// The addresses of name (an empty list when it has none), or nothing when
// the time ran out first.
std::optional<QList<QHostAddress>> resolve(const QString& name, std::chrono::milliseconds within);
}
