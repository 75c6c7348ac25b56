/*
 * Passes requests to the desktop through Qt: a folder as a file URL, a notification as a D-Bus
 * call. The window's alert steps in when the build has no D-Bus, the bus is not connected or the
 * call fails.
 */
#include "DesktopSignals.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#ifdef PARZELLO_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

void QtDesktopSignals::openFolder(const QString& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// The call is asynchronous: a bus that does not answer never holds up the
// window. An error (no bus, no notification service) falls back to the alert.
void QtDesktopSignals::notify(QWidget* window, const QString& title, const QString& text)
{
#ifdef PARZELLO_HAS_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        // The service checks the argument types, so the numbers are cast explicitly: 0 replaces no
        // earlier notification, -1 leaves the display time to the service.
        call << QCoreApplication::applicationName() << uint(0) << QStringLiteral("org.parzello.Parzello") << title
             << text << QStringList() << QVariantMap() << int(-1);
        // No reply within 5000 ms counts as an error and ends in the alert. As the watcher's
        // parent, the window takes a pending watcher with it when destroyed.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), window);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, window,
                         [watcher, target = QPointer<QWidget>(window)] {
                             if (watcher->isError() && target)
                                 QApplication::alert(target);
                             watcher->deleteLater();
                         });
        return;
    }
#else
    Q_UNUSED(title);
    Q_UNUSED(text);
#endif
    QApplication::alert(window);
}
