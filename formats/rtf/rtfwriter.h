#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument as RTF (Windows-1252 with \uN for everything else):
// fonts, colours, character and paragraph formats, lists with a list table
// and \listtext fallbacks, page breaks, tables, hyperlinks, the page and
// PNG/JPEG pictures.
// RtfReader reads the result back to the same document.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &document);
};
