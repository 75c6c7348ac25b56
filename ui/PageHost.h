#pragma once

#include "DialogPort.h"
#include "Text.h"

#include <QString>
#include <optional>

// What a page asks of the window it sits in: the window's dialogs, its
// language, and whether a field handler may run now.
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual DialogPort::Answer showNotice(const Notice& notice) = 0;
    // Each page's file dialog starts where that page last picked a file.
    enum class Page { Split, Join };
    // The shared open dialog; filter as DialogPort::FileRequest has it.
    virtual std::optional<QString> chooseFile(const QString& filter, Page page) = 0;
    // An existing folder, through the window's folder dialog.
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) = 0;
    virtual std::optional<qint64> askNumber(const DialogPort::NumberRequest& request) = 0;
    // The part size the user set (typed, a preset, N equal parts): a number
    // in the unit of unitIndex, and the preset it is (-1: none), to be
    // offered again at the next start.
    virtual void rememberPartSize(qint64 number, int unitIndex, int presetIndex) = 0;
    virtual Language language() const = 0;
    // A run is in progress or the window is closing: the fields are not the user's.
    virtual bool isBusy() const = 0;
    // The window itself is moving the focus (a dialog opens, a run locks the
    // fields): leaving a field then is not the user's doing.
    virtual bool movesFocus() const = 0;
};
