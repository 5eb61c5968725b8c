#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/interaction.h"

// Messages and keyed texts. Every dialog goes through interaction().

// The process-wide translation table: "name=value" lines. None by default,
// so TranslateText gives the default text unchanged.
void SetTranslationTable(const QStringList &lines);
void ClearTranslationTable();
bool HasTranslationTable();

// The text for key, or defaultText. A value "{other}" refers to the key
// other (at most two references deep); "~" in a value is a line break.
QString TranslateText(const QString &key, const QString &defaultText);

// Every "/n" of a message text is a line break, except in texts that carry a
// path, a file name or what the user typed: "/n" begins any path part
// starting with n ("/home/nina"), so those keep their marks as they are.
enum class LineMarks { Break, Keep };

// With a table, a text that is itself a key is translated.
Interaction::Button MsgDialog(const QString &text, Interaction::DialogType type,
                              Interaction::Buttons buttons, LineMarks marks = LineMarks::Break);
// Kind "i" information, "w" warning, "e" error, "c", "?" or "q" a Yes/No
// question (true for Yes), empty a plain message; other kinds inform.
bool ShowMsg(const QVariant &message, const QString &kind = QStringLiteral("i"),
             LineMarks marks = LineMarks::Break);
void ShowError(const QString &message, LineMarks marks = LineMarks::Break);
bool AskYesNo(const QString &text);
