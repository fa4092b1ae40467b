#include "gui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Dialogs::Hook& hook()
{
    static Dialogs::Hook h;
    return h;
}
QString& title()
{
    static QString t;
    return t;
}

void show(Dialogs::Kind kind, QMessageBox::Icon icon, const QString& caption, const QString& text,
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

void Dialogs::SetHook(Hook h) { hook() = std::move(h); }
void Dialogs::SetApplicationTitle(const QString& t) { title() = t; }
QString Dialogs::ApplicationTitle() { return title(); }

QString Dialogs::WithFullStop(const QString& text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void Dialogs::ShowErrorReport(const QString& text)
{
    show(Kind::ErrorReport, QMessageBox::Critical, ApplicationTitle(), WithFullStop(text), QMessageBox::Ok);
}

void Dialogs::ShowIcmpError(const QString& text)
{
    show(Kind::IcmpError, QMessageBox::NoIcon, QStringLiteral("ICMP ERROR"), text,
         QMessageBox::Ok | QMessageBox::Cancel);
}

void Dialogs::ShowErrorDialog(const QString& text)
{
    show(Kind::ErrorDialog, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
}
