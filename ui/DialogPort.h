#pragma once

#include "Notice.h"

#include <QString>
#include <optional>

class QWidget;

// Every message box and file dialog of the main window goes through this
// seam, so tests can answer them without a modal loop.
class DialogPort {
public:
    using Icon = Notice::Icon;
    using Buttons = Notice::Buttons;
    enum class Answer { Ok, Yes, No, Extra }; // Extra: the notice's extraButton
    using Message = Notice;

    // Button labels in the active language.
    struct ButtonTexts {
        QString ok, yes, no;
    };
    struct FileRequest {
        QString title;
        QString filter; // "Description|*.pattern", or empty for every file
        QString folder; // where the dialog starts
    };
    struct NumberRequest {
        QString title;
        QString label;
        qint64 minimum = 1;
        qint64 maximum = 1;
    };

    virtual ~DialogPort() = default;
    virtual Answer showMessage(QWidget* parent, const Message& message, const ButtonTexts& texts) = 0;
    // The chosen existing file, or nothing when the user cancels.
    virtual std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) = 0;
    // A whole number in the request's range, or nothing when the user cancels.
    virtual std::optional<qint64> askNumber(QWidget* parent, const NumberRequest& request) = 0;
    // The chosen existing folder, or nothing when the user cancels.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) = 0;
};

// The real dialogs: QMessageBox, and Qt's own file dialog.
class QtDialogPort : public DialogPort {
public:
    Answer showMessage(QWidget* parent, const Message& message, const ButtonTexts& texts) override;
    std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) override;
    std::optional<qint64> askNumber(QWidget* parent, const NumberRequest& request) override;
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) override;
};

// "DD files|*.dd0001" as Qt writes a name filter: "DD files (*.dd0001)".
QString qtNameFilter(const QString& filter);
