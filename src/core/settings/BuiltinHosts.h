// SPDX-License-Identifier: GPL-3.0-or-later
// The hosts the program knows without being told. Stable public hosts that
// answer ICMP echo, by name.
#pragma once

#include <QStringList>

namespace BuiltinHosts {
inline const QString DefaultHost = QStringLiteral("one.one.one.one");
inline const QStringList ListHosts = {
    QStringLiteral("dns.google"),
    QStringLiteral("one.one.one.one"),
    QStringLiteral("dns.quad9.net"),
    QStringLiteral("resolver1.opendns.com"),
    QStringLiteral("resolver2.opendns.com"),
};
inline const QString FallbackHost = QStringLiteral("dns.google");
}
