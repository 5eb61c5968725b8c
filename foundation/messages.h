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

// "/n" in text is a line break; with a table, a text that is itself a key is
// translated.
Interaction::Button MsgDialog(const QString &text, Interaction::DialogType type,
                              Interaction::Buttons buttons);
// Kind "i" information, "w" warning, "e" error, "c", "?" or "q" a Yes/No
// question (true for Yes), empty a plain message; other kinds inform.
bool ShowMsg(const QVariant &message, const QString &kind = QStringLiteral("i"));
void ShowError(const QString &message);
bool AskYesNo(const QString &text);
