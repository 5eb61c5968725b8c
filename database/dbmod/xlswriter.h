#pragma once

#include <QString>
#include <QtGlobal>

class AtomicFile;

// Writes a spreadsheet in the BIFF record format that spreadsheet programs
// read as ".xls": a beginning-of-file record, one record per cell, an
// end-of-file record; all numbers little-endian. Texts are written one byte a
// character in Windows-1252.
class XlsWriter
{
public:
    // Rows and columns are 16-bit numbers.
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 65536;
    // Readers of this format reject longer text cells.
    static constexpr int MaxTextLength = 255;

    // Writes the beginning-of-file record.
    explicit XlsWriter(AtomicFile &stream);

    // The text is cut to MaxTextLength characters; characters outside
    // Windows-1252 become "?". alteredTexts() counts the texts it changed.
    void label(int row, int column, const QString &text);
    int alteredTexts() const { return m_altered; }
    void number(int row, int column, double value);
    // Writes the end-of-file record.
    void finish();

private:
    AtomicFile &m_stream;
    int m_altered = 0;
};
