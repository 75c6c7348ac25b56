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

// The rows of a file or folder at the top of each page: its label, its
// field and its "..." in the same three columns on both pages, so the
// fields and buttons line up whichever page is shown.
namespace FormColumns {
inline constexpr int FileRow = 8;
inline constexpr int TargetRow = 38;
inline constexpr QRect label(int top) { return {8, top, 124, 24}; }
inline constexpr QRect field(int top) { return {136, top, 302, 24}; }
inline constexpr QRect button(int top) { return {442, top, 24, 24}; }
}
