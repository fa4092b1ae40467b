// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notices when the link goes down and when it comes back: one notice
// for each outage, updated in place while it lasts. When the link is down
// and since when, LinkStatus alone decides.
#pragma once

#include "core/ping/LinkStatus.h"

#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

struct LinkNotice {
    // A link back is worth less of the user's attention than one lost.
    enum class Urgency { Low, Normal };

    QString summary;
    QString body;
    uint32_t replacesId = 0;  // the notice it takes the place of; 0 for a new one
    Urgency urgency = Urgency::Normal;

    bool operator==(const LinkNotice& o) const
    {
        return summary == o.summary && body == o.body && replacesId == o.replacesId && urgency == o.urgency;
    }
};

// Shows notices on the desktop. `shown` gets the id the desktop gave the
// notice, or 0 when it could not be shown; it may come later, never before
// send() returns.
class NoticeSender {
public:
    using Shown = std::function<void(uint32_t id)>;
    virtual ~NoticeSender() = default;
    virtual void send(const LinkNotice& notice, Shown shown) = 0;
};

class LinkNotices {
public:
    explicit LinkNotices(NoticeSender& sender) : m_sender(sender) {}

    // Off: a notice on the desktop is left to the user.
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    // Each echo, once link has taken it and told what changed.
    void echoFinished(const QString& host, const LinkStatus& link, LinkStatus::Change change, std::time_t when);
    // Ten failures in a row switched pinging off: told in the outage's notice.
    void pingingSwitchedOff(const QString& host, const LinkStatus& link, std::time_t when);

    // The id of the notice on the desktop, 0 when none.
    uint32_t shownId() const { return m_shownId; }

    static LinkNotice downNotice(const QString& host, std::optional<std::time_t> lastSuccess, int64_t failures,
                                 std::time_t now);
    static LinkNotice switchedOffNotice(const QString& host, std::optional<std::time_t> lastSuccess, std::time_t now);
    static LinkNotice upNotice(const QString& host, std::time_t downSince, int64_t failures, std::time_t now);
    // "45 s", "2 min 5 s", "3 h 7 min".
    static QString duration(int64_t seconds);

private:
    enum class State { None, Waiting, Shown };

    void send(LinkNotice notice, bool last);
    void shown(uint32_t id);

    NoticeSender& m_sender;
    bool m_enabled = false;

    State m_state = State::None;
    uint32_t m_shownId = 0;
    // What came while the desktop had not yet given the notice its id: sent
    // as a replacement once it has.
    std::optional<LinkNotice> m_held;
    bool m_heldIsLast = false;
    // Notices of an earlier outage, still on their way, are not followed.
    uint64_t m_generation = 0;
};
