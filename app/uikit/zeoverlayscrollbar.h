#ifndef ZEOVERLAYSCROLLBAR_H
#define ZEOVERLAYSCROLLBAR_H

class QScrollBar;
class QWidget;

// The slim vertical bar that floats over the right edge of a scrolling widget
// whose own scroll bars are switched off. It is laid out on `host` (the table or
// the scroll area itself) with the given layout margin, starts with the range
// 0 to 0 and hidden; the owner mirrors the hidden bar into it.
QScrollBar* zeCreateOverlayScrollBar(QWidget* host, int margin);

// Copies a value from one bar to the other without the copy echoing back.
void zeSetBarValueQuietly(QScrollBar* bar, int value);

#endif
