// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LazyVersionCheck.h"

#include "core/UserError.h"
#include "update/UpdateModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <utility>

LazyVersionCheck::LazyVersionCheck(VersionView& view, QString settingsDir)
    : m_view(view), m_settingsDir(std::move(settingsDir))
{
}

LazyVersionCheck::~LazyVersionCheck() = default;

QString LazyVersionCheck::modulePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KEEPWIRE_MODULE_DIR "/")
                           + QStringLiteral(KEEPWIRE_UPDATE_MODULE));
}

void LazyVersionCheck::check()
{
    if (!m_check) {
        // Kept loaded for the rest of the run, as any check may come again.
        QLibrary module(modulePath());
        const auto create = reinterpret_cast<UpdateModule::Create>(module.resolve(UpdateModule::CreateName));
        if (!create)
            throw UserError(QCoreApplication::translate("LazyVersionCheck", "The version check cannot be loaded: ")
                            + module.errorString());
        m_check.reset(create(m_view, m_settingsDir));
    }
    m_check->check();
}

void LazyVersionCheck::completeIfFetched()
{
    if (m_check)
        m_check->completeIfFetched();
}

void LazyVersionCheck::abort()
{
    if (m_check)
        m_check->abort();
}

bool LazyVersionCheck::checking() const { return m_check && m_check->checking(); }
