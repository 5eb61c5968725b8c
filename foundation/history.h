#pragma once

#include <QString>
#include <QStringList>

// Keeps a most-recent list (the drop-down history of a combo box). Nothing
// happens for an empty text, or for a text already in the list below the
// first item while pos is not 0. Otherwise an existing item below the first
// moves to the top, the first stays, a new one is appended (pos < 0) or
// inserted at pos (0-based); max > 0 caps the list; a non-empty file
// receives the list (ExpandPath(file, ""), so relative names go to
// DocFolder). A failed save shows "Datei kann nicht gesichert werden!".
// Items compare without regard to case, like the platform's lists.
void AddToHistory(const QString &text, QStringList &list, const QString &file, int pos, int max);

// A history as one comma list for a setting, and back. An entry holding a
// comma or starting with a quote is written in quotes (a quote in it
// doubled), so it reads back whole; lists of plain entries, as earlier
// versions wrote them, read as before. Empty entries are dropped.
QString HistorySetting(const QStringList &entries);
QStringList HistoryFromSetting(const QString &text);
