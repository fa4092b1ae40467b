// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include <cstdio>

namespace {

// "de-DE" gives keepwire_de_DE.qm, then keepwire_de.qm.
QString catalogueFor(const QString& language, const QString& folder, const QString& prefix)
{
    QString name = language;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    while (!name.isEmpty()) {
        QString path = folder + QLatin1Char('/') + prefix + name + QStringLiteral(".qm");
        if (QFileInfo(path).isFile())
            return path;
        const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
        name.truncate(cut < 0 ? 0 : cut);
    }
    return QString();
}

bool isSourceLanguage(const QString& language)
{
    return language == QLatin1String("C") || language == QLatin1String("en")
        || language.startsWith(QLatin1String("en-")) || language.startsWith(QLatin1String("en_"));
}

}

QString Translations::folder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/keepwire/translations"));
}

QString Translations::load(const QStringList& languages)
{
    const QString ours = folder();
    for (const QString& language : languages) {
        // English wanted before any other: the texts as written.
        if (isSourceLanguage(language))
            return QString();
        const QString catalogue = catalogueFor(language, ours, QStringLiteral("keepwire_"));
        if (catalogue.isEmpty())
            continue;
        if (!m_program.load(catalogue)) {
            std::fprintf(stderr,
                         "keepwire: cannot read the translations %s: the texts stay English; reinstall "
                         "Keepwire to bring them back\n",
                         qUtf8Printable(catalogue));
            return QString();
        }
        QCoreApplication::installTranslator(&m_program);
        // Qt's buttons and dialogues in the same language, where Qt has it.
        const QString qt =
            catalogueFor(language, QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral("qtbase_"));
        if (!qt.isEmpty() && m_qt.load(qt))
            QCoreApplication::installTranslator(&m_qt);
        return m_program.language();
    }
    return QString();
}
