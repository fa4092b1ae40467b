// SPDX-License-Identifier: GPL-3.0-or-later
// The window under a light and a dark desktop palette: every text it colours
// itself stands out from what it is painted on, and the file picker is left to
// the desktop.
#include "Fixture.h"
#include "IgnoringEcho.h"
#include "NetSandbox.h"
#include "gui/Colours.h"
#include "gui/WholeNumberLineEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>

#include <cmath>
#include <map>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& c)
{
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double MinimumContrast = 4.5;

enum class Scheme { Light, Dark };

QPalette palette(Scheme scheme)
{
    if (scheme == Scheme::Light) {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return fusion->standardPalette();
    }
    // A dark scheme as desktop themes and qt6ct hand it to Fusion.
    QPalette p;
    const QColor window(53, 53, 53), base(42, 42, 42), text(Qt::white), dim(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(150));
    p.setColor(QPalette::Dark, window.darker(200));
    p.setColor(QPalette::Shadow, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dim);
    return p;
}

// The colour most of a widget's area is painted in: what its text stands on.
// A button's frame is left out, its face kept.
QColor paintedBackground(const QImage& shot, const QWidget* w, QWidget* window)
{
    QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
    if (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w)
        && !qobject_cast<const QRadioButton*>(w))
        area.adjust(3, 3, -3, -3);
    area = area.intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// Whether the window set this text colour itself rather than taking the palette's.
bool colouredByTheWindow(const QWidget* w)
{
    const QPalette& p = w->palette();
    return p.isBrushSet(p.currentColorGroup(), w->foregroundRole());
}

QColor lineColourShown(const StatusWindow& window, int line) { return window.shownColour(line); }

int lineWeight(const StatusWindow& window, int line) { return window.lineFont(line).weight(); }

}

class ThemesTest : public QObject {
    Q_OBJECT

    QPalette m_original;

private slots:
    void initTestCase() { m_original = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(m_original); }

    // The window's own contrast is the WCAG one, to the last digits.
    void contrastAsWcagDefinesIt_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("dark blue on Fusion grey") << QColor(0, 0, 160) << QColor(239, 239, 239);
        QTest::newRow("red on black") << QColor(Qt::red) << QColor(Qt::black);
        QTest::newRow("at the knee") << QColor(10, 11, 12) << QColor(254, 1, 128);
        QTest::newRow("sixteen-bit channels") << QColor::fromRgbF(0.123456f, 0.5f, 0.987654f) << QColor(53, 53, 53);
        QTest::newRow("beyond white") << QColor::fromRgbF(1.25f, 0.5f, 2.0f) << QColor(Qt::white);
    }
    void contrastAsWcagDefinesIt()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QVERIFY(std::abs(Colours::contrast(a, b) - contrast(a, b)) < 1e-12);
    }

    // A dark theme may be there from the start or be switched to (and away
    // from) while the window is open.
    void everyTextTheWindowColoursIsReadable_data()
    {
        QTest::addColumn<Scheme>("atStart");
        QTest::addColumn<Scheme>("now");
        QTest::newRow("light") << Scheme::Light << Scheme::Light;
        QTest::newRow("dark") << Scheme::Dark << Scheme::Dark;
        QTest::newRow("light, switched to dark") << Scheme::Light << Scheme::Dark;
        QTest::newRow("dark, switched to light") << Scheme::Dark << Scheme::Light;
    }
    void everyTextTheWindowColoursIsReadable()
    {
        QFETCH(Scheme, atStart);
        QFETCH(Scheme, now);
        QApplication::setPalette(palette(atStart));
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));

        // A success line and a failure line, the counter at 1, Apply lit and a
        // field with the focus when the palette changes.
        fx.pingNow();
        fx.controller().setTimeOutMs(100);
        {
            const IgnoringEcho ignoring;
            fx.pingNow();
        }
        QCOMPARE(control<QLabel>(f, Tab::Main, "failuresInARowLabel")->text(), QStringLiteral("1"));
        f.setSettingsChanged(true);
        QTRY_VERIFY(control<QPushButton>(f, "applyButton")->isEnabled());
        control<QTabWidget>(f, "pages")->setCurrentIndex(1);
        control<QLineEdit>(f, Tab::Settings, "logFileEdit")->setFocus();
        QApplication::setPalette(palette(now));
        QCoreApplication::processEvents();

        QStringList unreadable;
        QStringList checked;
        auto check = [&](const QString& what, const QColor& text, const QColor& background) {
            checked << what;
            const double ratio = contrast(text, background);
            if (ratio < MinimumContrast)
                unreadable << QStringLiteral("%1: %2 on %3, %4:1")
                                  .arg(what, text.name(), background.name(), QString::number(ratio, 'f', 2));
        };
        // Captions and counters, page by page.
        for (int page = 0; page < control<QTabWidget>(f, "pages")->count(); ++page) {
            control<QTabWidget>(f, "pages")->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QImage shot = f.grab().toImage();
            for (QWidget* w : control<QTabWidget>(f, "pages")->currentWidget()->findChildren<QWidget*>()) {
                auto* caption = qobject_cast<QAbstractButton*>(w);
                auto* label = qobject_cast<QLabel*>(w);
                const bool hasText = (caption && !caption->text().isEmpty()) || (label && !label->text().isEmpty());
                if (hasText && w->isVisible() && w->isEnabled() && colouredByTheWindow(w))
                    check(w->objectName(), w->palette().color(w->foregroundRole()), paintedBackground(shot, w, &f));
            }
        }
        const QImage buttons = f.grab().toImage();
        for (QWidget* w : std::initializer_list<QWidget*>{control<QPushButton>(f, "applyButton"),
                                                          control<QPushButton>(f, "exitButton")})
            check(w->objectName(), w->palette().color(w->foregroundRole()), paintedBackground(buttons, w, &f));
        // Text fields in the focus colour, and out of it once the focus moved on.
        control<QTabWidget>(f, "pages")->setCurrentIndex(1);
        for (QLineEdit* edit :
             std::initializer_list<QLineEdit*>{control<QLineEdit>(f, Tab::Settings, "logFileEdit"),
                                               control<WholeNumberLineEdit>(f, Tab::Settings, "timeOutEdit")}) {
            edit->setFocus();
            QCoreApplication::processEvents();
            check(edit->objectName() + QStringLiteral(" focused"), edit->palette().color(QPalette::Text),
                  paintedBackground(f.grab().toImage(), edit, &f));
        }
        check(QStringLiteral("logFileEdit left"),
              control<QLineEdit>(f, Tab::Settings, "logFileEdit")->palette().color(QPalette::Text),
              paintedBackground(f.grab().toImage(), control<QLineEdit>(f, Tab::Settings, "logFileEdit"), &f));
        control<QTabWidget>(f, "pages")->setCurrentIndex(0);
        QCoreApplication::processEvents();
        const QImage shot = f.grab().toImage();
        // Every status line: the header and a success in one colour, the failure in another.
        const StatusWindow& status = *control<StatusWindow>(f, Tab::Main, "statusWindow");
        const QColor statusBackground = paintedBackground(shot, status.viewport(), &f);
        QCOMPARE(status.lines().size(), 6);
        for (int line = 0; line < status.lines().size(); ++line)
            check(QStringLiteral("status line %1").arg(line), lineColourShown(status, line), statusBackground);

        for (const char* coloured : {"activeCheckBox", "quitRadio", "applyButton", "failuresInARowLabel"})
            QVERIFY2(checked.contains(QLatin1String(coloured)), coloured);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    }

    // A failure line stands out by more than its colour; the texts stay as they are.
    void failureLinesStandOutByWeight()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        fx.pingNow();
        fx.controller().setTimeOutMs(100);
        {
            const IgnoringEcho ignoring;
            fx.pingNow();
        }
        const StatusWindow& status = *control<StatusWindow>(f, Tab::Main, "statusWindow");
        QCOMPARE(status.lines().size(), 6);
        QVERIFY(status.lines().at(5).contains(QStringLiteral("No response.")));
        QCOMPARE(lineWeight(status, 4), lineWeight(status, 0));
        QVERIFY(lineWeight(status, 5) > lineWeight(status, 4));
    }

    // The desktop's own file dialog (a portal, the theme's) where it has one;
    // Qt's, as under the offscreen platform, only where it has none.
    void cuePickerIsTheDesktopsDialog()
    {
        Fixture fx;
        MainWindow& f = fx.start(fx.loopback());
        QFileDialog* dialog = &f.cueFileDialog();
        QVERIFY(!dialog->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        QCOMPARE(dialog->nameFilters(), QStringList{"Wave Files (*.wav)"});
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    }
};

KW_ISOLATED_TEST_MAIN(ThemesTest)
#include "tst_themes.moc"
