// SPDX-License-Identifier: GPL-3.0-or-later
// Gives a test process a network of its own: a fresh network and mount
// namespace with only loopback up, so nothing a test sends leaves the machine
// and per-namespace switches (ignored echoes, /etc/hosts) do not touch other
// tests running beside it.
#pragma once

#include <QByteArray>

namespace NetSandbox {
// Call first in main(), before any thread exists. Aborts the test run when
// the namespaces cannot be made, since running unisolated is never safe.
void isolate();
// net.ipv4.icmp_echo_ignore_all of this process's namespace.
void setIgnoreEcho(bool ignore);
// net.ipv6.icmp.echo_ignore_all of this process's namespace.
void setIgnoreEcho6(bool ignore);
// Adds an address to loopback (a /128), for a test that needs a second IPv6
// host: ::1 is the only one loopback has.
void addLoopbackAddress6(const char* address);
// Bind-mounts a file of this content over /etc/<name> ("hosts",
// "resolv.conf"). False when /etc has no such file to cover.
bool useEtcFile(const char* name, const QByteArray& content);
// The same for /etc/hosts, which every system has.
void useHostsFile(const QByteArray& content);
}

// QTEST_MAIN with the isolation in front of it.
#define KW_ISOLATED_TEST_MAIN(TestObject)        \
    int main(int argc, char** argv)              \
    {                                            \
        NetSandbox::isolate();                   \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc;                           \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&tc, argc, argv);    \
    }
