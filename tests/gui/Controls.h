// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls as a test finds them: by their object names, on
// the page that holds them, selected first as a user opens it.
#pragma once

#include "gui/MainWindow.h"

#include <QPushButton>
#include <QTabWidget>

// The window's pages, as their tabs run.
enum class Tab { Main, Settings, Options, Hosts, About, Notices };

inline const char* pageName(Tab tab)
{
    switch (tab) {
    case Tab::Main:
        return "mainPage";
    case Tab::Settings:
        return "settingsPage";
    case Tab::Options:
        return "optionsPage";
    case Tab::Hosts:
        return "hostsPage";
    case Tab::About:
        return "aboutPage";
    case Tab::Notices:
        return "noticesPage";
    }
    return nullptr;
}

// Whether the window is made yet: at its first show, or when the tray menu
// selects one of its pages.
inline bool isBuilt(const MainWindow& window) { return window.findChild<QTabWidget*>(QStringLiteral("pages")); }

// A widget of the window by its object name, the window made first as the
// tray menu makes it, without showing it: the buttons, the tab widget, the
// pages themselves.
template <class Widget>
Widget* control(MainWindow& window, const char* name)
{
    if (!isBuilt(window))
        window.showPage(MainWindow::Page::Main);
    auto* found = window.findChild<Widget*>(QLatin1String(name));
    if (!found)
        qFatal("the window has no %s", name);
    return found;
}

// A control on a page: its tab selected first, so a page made when first
// selected is there, and the control is on screen where the window is.
template <class Control>
Control* control(MainWindow& window, Tab tab, const char* name)
{
    control<QTabWidget>(window, "pages")->setCurrentWidget(control<QWidget>(window, pageName(tab)));
    return control<Control>(window, name);
}

// Whether the settings count as changed: Apply lights at its next poll.
inline bool settingsChanged(MainWindow& window)
{
    auto* apply = control<QPushButton>(window, "applyButton");
    window.pollApply();
    return apply->isEnabled();
}
