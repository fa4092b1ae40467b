// SPDX-License-Identifier: GPL-3.0-or-later
// The running program records each echo in its history, with what became of
// it and its round-trip time, and follows the switch the Options page saves.
#include "Controls.h"
#include "Fixture.h"
#include "core/history/HistoryDir.h"
#include "core/history/HistoryReader.h"

#include <QDateTime>

namespace {

HistoryData recorded()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return HistoryReader(historyDir()).load(now - 3600, now + 3600);
}

}

class TestHistoryRecording : public QObject {
    Q_OBJECT

private slots:
    void echoesAreRecordedWithTheirOutcome()
    {
        Fixture fx;
        Settings s = fx.loopback();
        MainWindow& window = fx.start(s);
        fx.tick();
        s.host = QStringLiteral("unresolvable.test");
        fx.controller().setSettings(s);
        fx.tick();
        const HistoryData data = recorded();
        QCOMPARE(data.echoes.size(), size_t(2));
        // Named as its status line names it.
        QCOMPARE(data.hosts.value(data.echoes[0].host), QStringLiteral("localhost"));
        QVERIFY(data.echoes[0].replied());
        // Loopback answers in microseconds, not in the tens of milliseconds.
        QVERIFY2(data.echoes[0].roundTripUs > 0 && data.echoes[0].roundTripUs < 50000,
                 qPrintable(QString::number(data.echoes[0].roundTripUs)));
        QCOMPARE(data.hosts.value(data.echoes[1].host), QStringLiteral("unresolvable.test"));
        QCOMPARE(data.echoes[1].outcome, EchoOutcome::Unresolved);
        QVERIFY(data.faults.isEmpty());

        // Switched off and applied: no more records, and keepwire.conf says so.
        auto* box = control<QCheckBox>(window, Tab::Options, "historyCheckBox");
        QVERIFY(box->isChecked());
        box->setChecked(false);
        window.applySettings();
        fx.waitForPing();
        fx.tick();
        QCOMPARE(recorded().echoes.size(), size_t(2));
        QVERIFY(TestFiles::read(fx.settingsDir() + QStringLiteral("/keepwire.conf")).contains("Record=false"));
        QVERIFY(!TestFiles::read(fx.settingsPath()).contains("Record"));
    }
};

KW_ISOLATED_TEST_MAIN(TestHistoryRecording)
#include "tst_historyrecording.moc"
