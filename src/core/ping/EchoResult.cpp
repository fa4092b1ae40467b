// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ping/EchoResult.h"

QString echoResultName(EchoResult result)
{
    switch (result) {
    case EchoResult::Replied:
        return QStringLiteral("replied");
    case EchoResult::NoReply:
        return QStringLiteral("no-reply");
    case EchoResult::Unresolved:
        return QStringLiteral("unresolved");
    case EchoResult::Error:
        return QStringLiteral("error");
    }
    return {};
}
