// SPDX-License-Identifier: GPL-3.0-or-later
// The window in German and French: every text it shows translated, shown
// whole at the default font and a quarter larger, access keys apart on each
// page and from the tabs', Qt's own buttons in the same language, and the log still English.
#include "Fixture.h"
#include "app/Translations.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>

namespace {

// What a control shows, mnemonic marks taken out.
QString shown(const QWidget* w)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QChar(1), QLatin1Char('&'));
}

bool isTextControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
}

QString describe(const QWidget* w)
{
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QStringLiteral(" \"") + shown(w) + QLatin1Char('"');
}

// The labels and buttons of a page as made, in the order they were made.
QList<QWidget*> textControls(QWidget* page)
{
    QList<QWidget*> found;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (isTextControl(w) && !w->isWindow())
            found << w;
    return found;
}

// Names and numbers stay as they are: Keepwire and its version.
bool isNameOrNumber(const QWidget* w, const QString& english)
{
    static const QStringList names{QStringLiteral("productNameLabel"), QStringLiteral("versionLabel")};
    if (names.contains(w->objectName()))
        return true;
    return !std::any_of(english.begin(), english.end(), [](QChar c) { return c.isLetter(); });
}

struct PageTexts {
    QString title;
    QStringList texts;
};

// The window's pages, each selected as a user does, with what they show.
QList<PageTexts> pageTexts(MainWindow& window)
{
    auto* pages = control<QTabWidget>(window, "pages");
    QList<PageTexts> all;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        PageTexts page{pages->tabText(i), {}};
        for (const QWidget* w : textControls(pages->widget(i)))
            page.texts << shown(w);
        all << page;
    }
    return all;
}

}

class TranslationsTest : public QObject {
    Q_OBJECT

    QFont m_defaultFont;
    QList<PageTexts> m_english;
    QStringList m_englishTray;

    static MainWindow& startShown(Fixture& f)
    {
        MainWindow& window = f.start(f.loopback());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window did not show");
        return window;
    }

    static QStringList trayTexts(TrayIcon& tray)
    {
        QStringList texts;
        for (QAction* a : tray.menu().actions()) {
            texts << a->text();
            if (a->menu())
                for (QAction* sub : a->menu()->actions())
                    texts << sub->text();
        }
        return texts;
    }

private slots:
    void initTestCase()
    {
        m_defaultFont = QApplication::font();
        // The English window, as the texts are written, to hold the others against.
        Fixture f;
        Settings s = f.loopback();
        s.enabled = false;
        f.writeSettings(SettingsFile::saveBytes(s));
        m_english = pageTexts(startShown(f));
        m_englishTray = trayTexts(f.tray());
    }
    void cleanup() { QApplication::setFont(m_defaultFont); }

    void everyTextIsTranslatedAndShownWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("fontScale");
        for (const char* language : {"de", "fr"}) {
            QTest::addRow("%s, default font", language) << QString::fromLatin1(language) << 1.0;
            QTest::addRow("%s, font 1.25 times", language) << QString::fromLatin1(language) << 1.25;
        }
    }
    void everyTextIsTranslatedAndShownWhole()
    {
        QFETCH(QString, language);
        QFETCH(double, fontScale);
        QFont font = m_defaultFont;
        font.setPointSizeF(font.pointSizeF() * fontScale);
        QApplication::setFont(font);
        Translations translations;
        QCOMPARE(translations.load({language + QStringLiteral("-XX")}), language);

        Fixture f;
        MainWindow& window = startShown(f);
        auto* pages = control<QTabWidget>(window, "pages");
        QCOMPARE(pages->count(), m_english.size());
        QVERIFY2(pages->tabBar()->sizeHint().width() <= pages->tabBar()->width(), "a tab title is cut");
        QStringList faults;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // What the window asks of the window manager as the page is made,
            // which is all an X server goes by.
            const QSize asked = window.minimumSize();
            QApplication::processEvents();
            const QSize needed = window.layout()->totalMinimumSize();
            if (asked.width() < needed.width() || asked.height() < needed.height())
                faults << QStringLiteral("%1: the window asks for %2x%3 but needs %4x%5")
                              .arg(pages->tabText(i))
                              .arg(asked.width())
                              .arg(asked.height())
                              .arg(needed.width())
                              .arg(needed.height());
            QWidget* page = pages->widget(i);
            const PageTexts& english = m_english[i];
            if (pages->tabText(i) == english.title)
                faults << QStringLiteral("tab \"%1\" untranslated").arg(english.title);
            const QList<QWidget*> controls = textControls(page);
            QCOMPARE(controls.size(), english.texts.size());
            // Apply and Exit stand beside every page.
            QList<QWidget*> keyed = controls;
            keyed << control<QPushButton>(window, "applyButton") << control<QPushButton>(window, "exitButton");
            QHash<int, QString> keys;
            // A tab's key works from every page.
            for (int t = 0; t < pages->count(); ++t) {
                const QKeySequence key = QKeySequence::mnemonic(pages->tabText(t));
                if (key.isEmpty())
                    continue;
                const int code = key[0].toCombined();
                const QString tab = QStringLiteral("tab \"%1\"").arg(pages->tabText(t));
                if (keys.contains(code))
                    faults << pages->tabText(i)
                            + QStringLiteral(": %1 and %2 share %3").arg(keys[code], tab, key.toString());
                keys.insert(code, tab);
            }
            for (int c = 0; c < controls.size(); ++c) {
                QWidget* w = controls[c];
                const QString where = pages->tabText(i) + QStringLiteral(": ") + describe(w);
                if (!isNameOrNumber(w, english.texts[c]) && shown(w) == english.texts[c])
                    faults << where + QStringLiteral(" untranslated");
                if (!w->isVisible())
                    continue;
                const auto* label = qobject_cast<const QLabel*>(w);
                if (label && label->wordWrap()) {
                    if (w->heightForWidth(w->width()) > w->height())
                        faults << where
                                + QStringLiteral(" cut: needs %1 px height, has %2")
                                      .arg(w->heightForWidth(w->width()))
                                      .arg(w->height());
                } else if (w->sizeHint().width() > w->width() || w->sizeHint().height() > w->height()) {
                    faults << where
                            + QStringLiteral(" cut: needs %1x%2, has %3x%4")
                                  .arg(w->sizeHint().width())
                                  .arg(w->sizeHint().height())
                                  .arg(w->width())
                                  .arg(w->height());
                }
            }
            for (QWidget* w : keyed) {
                const QString text = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                                              : static_cast<QAbstractButton*>(w)->text();
                const QKeySequence key = QKeySequence::mnemonic(text);
                if (key.isEmpty())
                    continue;
                const int code = key[0].toCombined();
                if (keys.contains(code))
                    faults << pages->tabText(i)
                            + QStringLiteral(": %1 and %2 share %3").arg(keys[code], describe(w), key.toString());
                keys.insert(code, describe(w));
            }
        }
        for (QPushButton* button :
             {control<QPushButton>(window, "applyButton"), control<QPushButton>(window, "exitButton")})
            if (button->sizeHint().width() > button->width())
                faults << describe(button) + QStringLiteral(" cut");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A window sized in English keeps its size where the translated texts
    // fit, and grows no more than to the least the translated pages take.
    void theWindowGrowsOnlyAsTheTextsNeed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << QStringLiteral("de");
        QTest::newRow("fr") << QStringLiteral("fr");
    }
    void theWindowGrowsOnlyAsTheTextsNeed()
    {
        QFETCH(QString, language);
        QSize englishSize;
        {
            Fixture f;
            MainWindow& window = startShown(f);
            Fixture::openEveryPage(window);
            englishSize = window.size();
        }
        Translations translations;
        QCOMPARE(translations.load({language}), language);
        Fixture f;
        f.writeSettings(SettingsFile::saveBytes(f.loopback()));
        QFile conf(f.settingsDir() + QStringLiteral("/keepwire.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[Window]\nWidth=%1\nHeight=%2\n")
                       .arg(englishSize.width())
                       .arg(englishSize.height())
                       .toUtf8());
        conf.close();
        MainWindow& window = startShown(f);
        Fixture::openEveryPage(window);
        QApplication::processEvents();
        QCOMPARE(window.size(), englishSize.expandedTo(window.minimumSize()));
    }

    void theTrayMenuIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << QStringLiteral("de");
        QTest::newRow("fr") << QStringLiteral("fr");
    }
    void theTrayMenuIsTranslated()
    {
        QFETCH(QString, language);
        Translations translations;
        QCOMPARE(translations.load({language}), language);
        Fixture f;
        startShown(f);
        const QStringList texts = trayTexts(f.tray());
        QCOMPARE(texts.size(), m_englishTray.size());
        QStringList faults;
        QHash<int, QString> keys;
        for (int i = 0; i < texts.size(); ++i) {
            // The pause's lengths stand in their own menu, with their own keys.
            if (texts[i].isEmpty())
                continue;
            if (texts[i] == m_englishTray[i] && !texts[i].contains(QLatin1String("15")))
                faults << texts[i] + QStringLiteral(" untranslated");
        }
        for (QAction* a : f.tray().menu().actions()) {
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (key.isEmpty())
                continue;
            const int code = key[0].toCombined();
            if (keys.contains(code))
                faults << keys[code] + QStringLiteral(" and ") + a->text() + QStringLiteral(" share a key");
            keys.insert(code, a->text());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Qt's own buttons, as the ICMP ERROR box has them, speak the same language.
    void qtsOwnButtonsAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Abbrechen");
        QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("Annuler");
    }
    void qtsOwnButtonsAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QString, cancel);
        Translations translations;
        QCOMPARE(translations.load({language}), language);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("title"), QStringLiteral("text"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
    }

    // The first language asked for that Keepwire has wins; English asked for
    // first keeps the texts as written, and reads no catalogue.
    void theFirstLanguageItHasIsTaken_data()
    {
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("taken");
        QTest::newRow("German") << QStringList{QStringLiteral("de-DE"), QStringLiteral("de")} << QStringLiteral("de");
        QTest::newRow("Swiss German") << QStringList{QStringLiteral("de-CH")} << QStringLiteral("de");
        QTest::newRow("French before German")
            << QStringList{QStringLiteral("fr-CA"), QStringLiteral("de")} << QStringLiteral("fr");
        QTest::newRow("one it lacks, then French")
            << QStringList{QStringLiteral("nl-NL"), QStringLiteral("nl"), QStringLiteral("fr")} << QStringLiteral("fr");
        QTest::newRow("English before German")
            << QStringList{QStringLiteral("en-GB"), QStringLiteral("de")} << QString();
        QTest::newRow("the C locale") << QStringList{QStringLiteral("C")} << QString();
        QTest::newRow("none it has") << QStringList{QStringLiteral("nl")} << QString();
    }
    void theFirstLanguageItHasIsTaken()
    {
        QFETCH(QStringList, asked);
        QFETCH(QString, taken);
        Translations translations;
        QCOMPARE(translations.load(asked), taken);
        QCOMPARE(QCoreApplication::translate("MainWindow", "&Apply") == QLatin1String("&Apply"), taken.isEmpty());
    }

    // What goes into the log stays English, while the window speaks German.
    void theLogStaysEnglish()
    {
        Translations translations;
        QCOMPARE(translations.load({QStringLiteral("de")}), QStringLiteral("de"));
        Fixture f;
        Settings s = f.loopback();
        s.logToFile = true;
        s.logFile = f.logPath();
        MainWindow& window = f.start(s);
        QVERIFY(f.app->start());
        f.pingNow();
        QCOMPARE(control<QPushButton>(window, "applyButton")->text(), QStringLiteral("&Übernehmen"));
        const QString log = QString::fromUtf8(TestFiles::read(f.logPath()));
        QVERIFY2(log.contains(QLatin1String("] Sent to host. (")), qPrintable(log));
        QVERIFY2(log.startsWith(QLatin1String("Keepwire\r\nCopyright (C) 2026 the Keepwire developers\r\n")),
                 qPrintable(log));
    }
};

KW_ISOLATED_TEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
