// SPDX-License-Identifier: GPL-3.0-or-later
// A start that finds another instance on its settings and gets no answer
// from it: what it tells, and that it ends as a failure.
#include "Fixture.h"
#include "NetSandbox.h"
#include "core/instance/SingleInstance.h"

#include <unistd.h>

class HandOverTest : public QObject {
    Q_OBJECT

private slots:
    // The running one here never gets back to its event loop while the
    // later start waits, as a stopped or hung one would not.
    void unansweredHandOverNamesTheLockAndFails()
    {
        Fixture fx;
        fx.withTray = false;
        QVERIFY(QDir().mkpath(fx.settingsDir()));
        SingleInstance running(fx.settingsDir());
        QVERIFY(running.claim());
        fx.start();
        QVERIFY(!fx.app->start());
        QCOMPARE(fx.app->endCode(), EXIT_FAILURE);
        QCOMPARE(fx.reports().size(), 1);
        const QString text = fx.reports().constFirst();
        QVERIFY2(text.contains(fx.settingsDir() + QStringLiteral("/keepwire.lock")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(process %1)").arg(::getpid())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("does not answer")), qPrintable(text));
        QCOMPARE(fx.shown.constFirst().title, MessageBoxes::applicationTitle());
    }
};

KW_ISOLATED_TEST_MAIN(HandOverTest)
#include "tst_handover.moc"
