#pragma once

#include <QString>
#include <QStringList>

// What the text pages share: printing lines and text files in and out.

// Asks whether to print count lines.
bool ConfirmPrintLines(int count);
// A text file the user chooses to load; empty when cancelled.
QString ChooseTextFile();
// Saves lines to a text file the user chooses and says so; false when cancelled.
bool SaveLinesAs(const QStringList &lines);
// Splits a text at its line ends (CR LF, LF or CR).
QStringList TextLines(const QString &text);
// Tells that fileName was saved.
void ShowSaved(const QString &fileName);
// Tells that fileName could not be saved.
void ShowSaveFailed(const QString &fileName);
