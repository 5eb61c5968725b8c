#pragma once

#include "foundation/atomicfile.h"
#include "foundation/textfile.h"

#include <QString>

#include <functional>

// A text file written line by line, each line ended by CR LF, in the write
// encoding (Windows-1252 unless switched). When a line holds a character
// Windows-1252 cannot represent, the file switches to UTF-8 and what was
// written so far is converted, so no character is lost and memory stays
// flat however long the file. Written atomically by AtomicFile.
class ExportTextFile
{
public:
    using EncodingLine = std::function<QString(TextEncoding)>;

    explicit ExportTextFile(const QString &fileName);

    TextEncoding encoding() const { return m_encoding; }
    // Writes a first line that names the encoding (an XML declaration); it is
    // written anew for UTF-8 when the file switches. Only before any other line.
    void writeEncodingLine(const EncodingLine &line);
    void writeLine(const QString &line);
    void writeUtf8Line(QByteArrayView line);
    void commit() { m_stream.commit(); }

private:
    void switchToUtf8();

    AtomicFile m_stream;
    TextEncoding m_encoding;
    EncodingLine m_encodingLine;
    qint64 m_encodingLineSize = 0;
    QByteArray m_encoded;   // reused for each line in Windows-1252
};
