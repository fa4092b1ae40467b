// SPDX-License-Identifier: GPL-3.0-or-later
// KW_ISOLATED_TEST_MAIN for tests that need no screen: the same isolation in
// front of a QCoreApplication, so the test links no widgets.
#pragma once

#include "NetSandbox.h"

#include <QCoreApplication>
#include <QTest>

#define KW_ISOLATED_CORE_TEST_MAIN(TestObject) \
    int main(int argc, char** argv)            \
    {                                          \
        NetSandbox::isolate();                 \
        QCoreApplication app(argc, argv);      \
        TestObject tc;                         \
        QTEST_SET_MAIN_SOURCE_PATH             \
        return QTest::qExec(&tc, argc, argv);  \
    }
