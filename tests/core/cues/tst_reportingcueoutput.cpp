// SPDX-License-Identifier: GPL-3.0-or-later
// A sound device that cannot be had is told once, not at every cue, and
// never ends the step that plays a cue; a refused file still does.
#include "core/cues/ReportingCueOutput.h"

#include <QTest>

namespace {

// Plays by a script: "ok", "device" (no device) or "file" (a refused file).
struct ScriptedOutput : CueOutput {
    QStringList outcomes;
    void play(const QString&) override
    {
        const QString outcome = outcomes.takeFirst();
        if (outcome == QLatin1String("device"))
            throw CueDeviceError("ALSA: Couldn't open audio device");
        if (outcome == QLatin1String("file"))
            throw std::runtime_error("not a Waveform file");
    }
};

}

class ReportingCueOutputTest : public QObject {
    Q_OBJECT

private slots:
    void reportsOnce_data()
    {
        QTest::addColumn<QStringList>("steps");  // an outcome, or "changed" for a cue setting
        QTest::addColumn<int>("reports");
        QTest::newRow("fault at every cue") << QStringList{"device", "device", "device", "device"} << 1;
        QTest::newRow("again after a cue played") << QStringList{"device", "device", "ok", "device"} << 2;
        QTest::newRow("again after the cue settings changed")
            << QStringList{"device", "device", "changed", "device"} << 2;
        QTest::newRow("working device") << QStringList{"ok", "ok"} << 0;
    }
    void reportsOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, reports);
        ScriptedOutput device;
        QStringList told;
        ReportingCueOutput output(device, [&](const QString& text) { told << text; });
        for (const QString& step : steps) {
            if (step == QLatin1String("changed")) {
                output.cueSettingsChanged();
                continue;
            }
            device.outcomes << step;
            output.play(QStringLiteral("ding.wav"));  // never throws for the device
        }
        QCOMPARE(told.size(), reports);
        if (reports > 0)
            QCOMPARE(told.constFirst(),
                     QStringLiteral("ALSA: Couldn't open audio device.\nNo sound device could be opened; the cue "
                                    "sounds stay silent until one is available. Switch them off on the Options "
                                    "page"));
    }

    void refusedFileIsLetThrough()
    {
        ScriptedOutput device;
        device.outcomes << QStringLiteral("file");
        ReportingCueOutput output(device, [](const QString&) { QFAIL("a refused file is no device fault"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, output.play(QStringLiteral("text.wav")));
    }
};

QTEST_GUILESS_MAIN(ReportingCueOutputTest)
#include "tst_reportingcueoutput.moc"
