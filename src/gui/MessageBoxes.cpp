// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MessageBoxes.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

namespace {
// Shows the program's messages as Qt message boxes, or hands them to a hook when one is set. The
// hook, the title, the owner window and the list of boxes are function-local statics, built on
// first use and shared by the functions below. Reports and dialogs go through show(), which opens
// a box without waiting and puts it in the list. That list lets a background report skip a repeat
// and lets waitForOpenBoxes() run an event loop until the boxes are gone.
MessageBoxes::Hook& hook()
{
    static MessageBoxes::Hook h;
    return h;
}
QString& title()
{
    static QString t;
    return t;
}
QPointer<QWidget>& owner()
{
    static QPointer<QWidget> w;
    return w;
}
// Boxes not yet closed; each deletes itself on close.
QList<QPointer<QMessageBox>>& openBoxes()
{
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

QList<QPointer<QMessageBox>>& lastReports()
{
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

// An entry turns null when its box is deleted, so the pointer is tested before the text is read.
bool isOpen(const QString& text)
{
    return std::any_of(openBoxes().cbegin(), openBoxes().cend(),
                       [&](const QPointer<QMessageBox>& box) { return box && box->text() == text; });
}

QMessageBox* show(MessageBoxes::Kind kind, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    if (hook()) {
        hook()({kind, caption, text});
        return nullptr;
    }
    // Over the window it concerns, so the desktop keeps it above that window
    // even while the window is being raised (shown again, activated).
    QWidget* parent = QApplication::activeWindow();
    if (!parent && owner() && owner()->isVisible())
        parent = owner();
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    openBoxes().removeAll(nullptr);
    openBoxes().append(box);
    box->show();
    return box;
}
}

void MessageBoxes::setHook(Hook h) { hook() = std::move(h); }
void MessageBoxes::setApplicationTitle(const QString& t) { title() = t; }
void MessageBoxes::setOwner(QWidget* window) { owner() = window; }
QString MessageBoxes::applicationTitle() { return title(); }

QString MessageBoxes::withFullStop(const QString& text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void MessageBoxes::showErrorReport(const QString& text)
{
    show(Kind::ErrorReport, QMessageBox::Critical, applicationTitle(), withFullStop(text));
}

void MessageBoxes::showBackgroundReport(const QString& text)
{
    // An open box holds the finished text, so the full stop is added before comparing: "Timed out"
    // is on screen as "Timed out.".
    if (!isOpen(withFullStop(text)))
        showErrorReport(text);
}

void MessageBoxes::showInformation(const QString& text)
{
    show(Kind::Information, QMessageBox::Information, applicationTitle(), withFullStop(text));
}

void MessageBoxes::showErrorDialog(const QString& text)
{
    show(Kind::ErrorDialog, QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Error"), text);
}

void MessageBoxes::showIcmpError(const QString& text)
{
    if (hook()) {
        hook()({Kind::IcmpError, QCoreApplication::translate("MessageBoxes", "ICMP ERROR"), text});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("MessageBoxes", "ICMP ERROR"), text,
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    // Waited for in a loop of its own: the program ends once it is answered,
    // so there is no ping cycle left to hold.
    box.exec();
}

namespace {

void waitFor(QList<QPointer<QMessageBox>>& boxes)
{
    boxes.removeAll(nullptr);
    if (boxes.isEmpty())
        return;
    // The application's own loop, so that a quit (SIGTERM, the session's
    // end) ends the wait as it would end the program.
    for (const QPointer<QMessageBox>& box : std::as_const(boxes))
        QObject::connect(box, &QObject::destroyed, qApp, [&boxes] {
            // Queued: the box being destroyed may still be counted now.
            QMetaObject::invokeMethod(
                qApp,
                [&boxes] {
                    boxes.removeAll(nullptr);
                    if (boxes.isEmpty())
                        QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        });
    QCoreApplication::exec();
}

}

void MessageBoxes::waitForOpenBoxes() { waitFor(openBoxes()); }

void MessageBoxes::waitForLastReports() { waitFor(lastReports()); }

void MessageBoxes::showLastReport(const QString& text)
{
    if (QMessageBox* box = show(Kind::ErrorReport, QMessageBox::Critical, applicationTitle(), withFullStop(text)))
        lastReports().append(box);
}
