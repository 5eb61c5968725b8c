#pragma once

#include <QByteArray>

class QTextDocument;

// Reads RTF into a QTextDocument: fonts and code pages, \uN with its
// fallback, character and paragraph formats, \pn and list-table lists, tabs,
// line and page breaks, tables (nested ones as tab-separated text in their
// cell), hyperlink fields, the page and PNG/JPEG pictures. Unknown
// destinations are skipped. Damaged input never stops it: what could be read
// ends up in the document.
class RtfReader
{
public:
    // Groups nested deeper than this share the state of the deepest one.
    static constexpr int MaxDepth = 256;

    // True when the data starts like an RTF file ("{\rtf", blanks allowed).
    static bool isRtf(const QByteArray &data);

    // Replaces the document's content. Returns false when the input was
    // damaged (no RTF header, unbalanced or truncated groups).
    bool read(const QByteArray &data, QTextDocument *document);
};
