// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts and Qt's own in the user's language: the catalogues of
// the first language asked for that Keepwire has, none for English, its
// source language. Installed into the application while this lives.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class Translations {
public:
    // Where the program's catalogues lie: ../share/keepwire/translations from
    // the program's folder, installed as in the build tree.
    static QString folder();

    // languages: most wanted first, as QLocale::uiLanguages() gives them
    // ("de-DE", "fr"). Gives the language whose catalogue was taken, or an
    // empty string when the texts stay English.
    QString load(const QStringList& languages);

private:
    QTranslator m_program;
    QTranslator m_qt;
};
