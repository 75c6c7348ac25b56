#pragma once

#include <QString>

class QWidget;

// What the window asks of the desktop at the end of a run: the file manager
// on a folder, and a notification when the user is looking elsewhere. Tests
// put a recorder in its place, so they need neither a file manager nor a bus.
class DesktopSignals {
public:
    virtual ~DesktopSignals() = default;
    virtual void openFolder(const QString& folder) = 0;
    // A desktop notification; the window's alert where there is no
    // notification service.
    virtual void notify(QWidget* window, const QString& title, const QString& text) = 0;
};

// The file manager through Qt's desktop services (xdg-open on Linux), the
// freedesktop notification service over D-Bus where Qt has D-Bus.
class QtDesktopSignals : public DesktopSignals {
public:
    void openFolder(const QString& folder) override;
    void notify(QWidget* window, const QString& title, const QString& text) override;
};
