#pragma once
// Chromium as the tests start it: home, settings, cache and profile in the test's scratch
// folder, no first-run pages, sync, updates or saved passwords, no GPU (test servers have
// none), and no sandbox when run as root, which Chromium refuses otherwise.
#include "scratchdir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <unistd.h>

namespace ravelo {

inline void StartTestChromium(QProcess& browser, const TScratchDir& dir, const QStringList& more,
                              const QString& url) {
    const QString home = QString::fromStdString(dir.File("home"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    browser.setProcessEnvironment(env);
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("--user-data-dir=") +
                         QString::fromStdString(dir.File("profile")),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--no-default-browser-check"),
                     QStringLiteral("--password-store=basic"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--window-size=800,600")};
    args << more;
    if (::geteuid() == 0) args << QStringLiteral("--no-sandbox");
    args << url;
    browser.start(QStringLiteral("chromium"), args);
}

inline void StopTestChromium(QProcess& browser) {
    if (browser.state() == QProcess::NotRunning) return;
    browser.terminate();
    if (!browser.waitForFinished(10000)) {
        browser.kill();
        browser.waitForFinished();
    }
}

} // namespace ravelo
