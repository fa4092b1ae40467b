// SPDX-License-Identifier: GPL-3.0-or-later
// An echo's round-trip time when the real-time clock, by which the kernel
// notes arrivals, is stepped: never negative, never more than the exchange.
#include "core/icmp/RoundTrip.h"

#include <QtTest>

using namespace std::chrono_literals;
using RoundTrip::Clock;

namespace {

timespec realTime(std::chrono::nanoseconds sinceEpoch)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((sinceEpoch - seconds).count())};
}

}

class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void measure_data()
    {
        // The request goes out; `exchange` later by the monotonic clock the
        // reply is taken, when the real-time clock says `taken`; the kernel
        // noted its arrival at `arrival` by that clock.
        QTest::addColumn<qint64>("exchangeNs");
        QTest::addColumn<qint64>("arrivalNs");  // from the real-time reading at the send
        QTest::addColumn<qint64>("takenNs");    // likewise
        QTest::addColumn<qint64>("roundTripUs");
        const qint64 hour = std::chrono::nanoseconds(1h).count();
        QTest::newRow("clocks in step") << 40'000LL << 30'000LL << 40'000LL << 30LL;
        QTest::newRow("taken as it came") << 8'000LL << 8'000LL << 8'000LL << 8LL;
        QTest::newRow("to the nearest microsecond") << 40'000LL << 29'600LL << 40'000LL << 30LL;
        // Before the reply came, the step is in both the kernel's note and
        // the reading after it, and does not count.
        QTest::newRow("stepped back before the reply came") << 40'000LL << 20'000LL << 30'000LL << 30LL;
        QTest::newRow("stepped forward before the reply came") << 40'000LL << hour + 30'000 << hour + 40'000 << 30LL;
        // While the reply waited: the monotonic time of the whole exchange.
        QTest::newRow("stepped back while it waited") << 40'000LL << 30'000LL << 30'000LL - hour << 40LL;
        QTest::newRow("stepped back a little while it waited") << 40'000LL << 30'000LL << 27'000LL << 40LL;
        QTest::newRow("stepped forward while it waited") << 40'000LL << 30'000LL << 40'000LL + hour << 40LL;
        QTest::newRow("stepped forward past the exchange") << 40'000LL << 0LL << 41'000LL << 40LL;
    }
    void measure()
    {
        QFETCH(qint64, exchangeNs);
        QFETCH(qint64, arrivalNs);
        QFETCH(qint64, takenNs);
        QFETCH(qint64, roundTripUs);
        const std::chrono::nanoseconds sentAt = std::chrono::seconds(1'800'000'000);
        const Clock::time_point sent = Clock::now();
        const RoundTrip::Reading taken{sent + std::chrono::nanoseconds(exchangeNs),
                                       realTime(sentAt + std::chrono::nanoseconds(takenNs))};
        const std::chrono::microseconds measured =
            RoundTrip::measure(sent, realTime(sentAt + std::chrono::nanoseconds(arrivalNs)), taken);
        QCOMPARE(qint64(measured.count()), roundTripUs);
    }
};

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
