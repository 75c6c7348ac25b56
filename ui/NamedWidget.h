#pragma once

#include "Anchors.h"

#include <QLabel>
#include <QWidget>

// A control under the name the text table and the tests know it by.
template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Labels show names from outside: never as markup.
inline QLabel* plainLabel(QWidget* page, const char* name, Anchors& anchors, QRect rect)
{
    auto* label = named<QLabel>(page, name);
    label->setTextFormat(Qt::PlainText);
    anchors.place(label, rect);
    return label;
}

// A page's client area in the designed window.
inline constexpr QSize PageSize(470, 224);
