#pragma once

#include <QString>

class QComboBox;
class QObject;
class QWidget;

// Types text into one of our widgets: a key press and release per
// character, delivered in order, each before the next is sent. A window
// receives them in its focus widget.
void SendChars(QWidget *window, const QString &text);
// Posts a Tab key press to the widget (or its window's focus widget).
void SendTab(QWidget *window);
// root itself when its object name is name (exact), else the first match
// depth first among its children in order; nullptr when none. A null root
// searches the application object and then every top-level widget.
QObject *FindComponentByName(QObject *root, const QString &name);
// AddToHistory on the box's text and items; the box keeps its text.
void AddToHistory(QComboBox *box, const QString &file, int pos, int max);
