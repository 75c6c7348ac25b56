#pragma once

#include <QString>

// One message the window shows: its text, caption, icon, buttons, and a line
// below the text (a file name, or what an error number means).
struct Notice {
    enum class Icon { Error, Warning, Information };
    enum class Buttons { Ok, YesNo };
    // The button Enter presses in a question; Esc always answers No.
    enum class DefaultButton { Yes, No };

    QString text;
    QString caption;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    QString informative;
    DefaultButton defaultButton = DefaultButton::Yes;
    // A button beside OK that does what comes next ("Open folder"); empty for none.
    QString extraButton;
    // A folder shown on a line of its own between text and informative: it
    // wraps only after a separator and is copied as it is spelled.
    QString path;
};
