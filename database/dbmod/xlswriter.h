#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <string>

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
    // The same of UTF-8 text, without a QString; false, and nothing written,
    // when it is no valid UTF-8 or holds a character Windows-1252 lacks.
    bool utf8Label(int row, int column, QByteArrayView utf8);
    // A text cell without text, as most tables hold many.
    void emptyLabel(int row, int column);
    int alteredTexts() const { return m_altered; }
    void number(int row, int column, double value);
    // Writes the end-of-file record and hands what is held on to the stream.
    void finish();

private:
    static constexpr int LabelHeadSize = 12;

    // Room for size bytes at the end of what is held; used() takes them.
    char *room(size_t size) { return m_used + size <= m_held.size() ? m_held.data() + m_used : handOn(size); }
    // Hands what is held on to the stream, making room for size bytes.
    char *handOn(size_t size);
    void used(size_t size) { m_used += size; }

    AtomicFile &m_stream;
    int m_altered = 0;
    // Records go to the stream a block at a time, one larger than the
    // stream's own buffer, which then passes it on without copying it.
    std::string m_held;
    size_t m_used = 0;
};
