#include "gui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {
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

void show(MessageBoxes::Kind kind, QMessageBox::Icon icon, const QString& caption, const QString& text,
          QMessageBox::StandardButtons buttons)
{
    if (hook()) {
        hook()({kind, caption, text});
        return;
    }
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.exec();
}
}

void MessageBoxes::setHook(Hook h) { hook() = std::move(h); }
void MessageBoxes::setApplicationTitle(const QString& t) { title() = t; }
QString MessageBoxes::applicationTitle() { return title(); }

QString MessageBoxes::withFullStop(const QString& text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void MessageBoxes::showErrorReport(const QString& text)
{
    show(Kind::ErrorReport, QMessageBox::Critical, applicationTitle(), withFullStop(text), QMessageBox::Ok);
}

void MessageBoxes::showIcmpError(const QString& text)
{
    show(Kind::IcmpError, QMessageBox::NoIcon, QStringLiteral("ICMP ERROR"), text,
         QMessageBox::Ok | QMessageBox::Cancel);
}

void MessageBoxes::showErrorDialog(const QString& text)
{
    show(Kind::ErrorDialog, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
}
