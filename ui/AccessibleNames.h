#pragma once

class QWidget;

// Gives every button of the window a name a screen reader can say: its
// caption without the accelerator mark, or its hint where the caption is
// only a picture or "...". Run again after each language switch.
void nameButtonsForScreenReaders(QWidget* window);
