#pragma once

#include "TextCatalogue.h"

#include <QDialog>

// The information window: what Parzello does, how to cut and paste, in the
// window and from a script.
// Built fresh for each showing, in the language active at that moment.
class TFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfo(LanguageDispatcher& dispatcher, QWidget* parent = nullptr);
};
