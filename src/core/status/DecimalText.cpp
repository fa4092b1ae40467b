// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/status/DecimalText.h"

#include <QLocale>

QString DecimalText::of(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}
