#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text values of vCard properties (RFC 6350, 3.4): "\", "," and ";" are
// escaped with a backslash and every line break (CR LF, LF or CR) is "\n".
// A CR is lost that way; what must keep it goes as base64 beside.

QString VCardEscaped(const QString &text);
// Undoes the escapes of 3.0 and 4.0 ("\n" and "\N" a line feed) and those
// other writers add before any ASCII mark ("\"", "\:"); a backslash before
// a letter, a digit or a blank stays with it. Version 2.1 escapes
// only ";" in structured values, so there (legacy) only "\;" is undone.
QString VCardUnescaped(QStringView value, bool legacy = false);
// The parts of a structured or list value, split at every separator not
// escaped, each unescaped.
QStringList VCardComponents(QStringView value, QChar separator, bool legacy = false);
// What a text becomes in a vCard reader: its line breaks "\n".
QString VCardLineBreaks(const QString &text);
