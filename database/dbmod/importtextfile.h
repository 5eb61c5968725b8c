#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// Reads a text file line by line, so files of any length take little
// memory. A byte-order mark chooses UTF-8 or UTF-16 for the whole file;
// without one each line is read as UTF-8 when it is valid UTF-8, else as
// Windows-1252. Lines end with CR LF, LF or CR alike; the line ends are not
// returned with the lines but kept apart, for values that span lines.
class ImportTextFile
{
public:
    // No value of a delimited file comes near this; refusing longer lines
    // keeps a file without line breaks from taking memory many times its size.
    static constexpr qsizetype MaxLineBytes = 16 * 1024 * 1024;

    // Raises VelmoraError when the file cannot be opened.
    explicit ImportTextFile(const QString &fileName);

    // False at the end of the file. A line longer than MaxLineBytes is not
    // held: line gets its beginning only, and lineTooLong() says so.
    bool readLine(QString &line);
    bool lineTooLong() const { return m_tooLong; }
    // Whether the line read last held bytes its file's encoding (UTF-8 or
    // UTF-16 by the byte-order mark) does not allow; line shows them as U+FFFD.
    bool lineDamaged() const { return m_damaged; }
    // "UTF-8", "UTF-16" or empty without a byte-order mark.
    QString encodingName() const;
    // The end of the line read last: "\r\n", "\n", "\r", or empty at the end
    // of the file.
    QString lineEnd() const { return m_lineEnd; }

private:
    bool read8BitLine(QString &line);
    bool readUtf16Line(QString &line);
    // Passes over the rest of a line that is too long.
    void skip8BitLine();
    void skipUtf16Line();
    // Read more of the file into m_bytes, or decoded into m_pending; false at its end.
    bool fill();
    bool fillUtf16();
    QString decode8Bit(QByteArrayView bytes);
    // The line as returned: only its beginning when it is too long.
    QString shown8Bit(QByteArrayView line);

    QFile m_file;
    bool m_utf8Bom = false;
    QStringDecoder m_utf16;
    QByteArray m_bytes;   // read, not yet returned from m_at on
    qsizetype m_at = 0;
    QString m_pending;    // decoded UTF-16 text not yet returned
    bool m_ended = false; // all of the file is read
    QString m_lineEnd;
    bool m_tooLong = false;
    bool m_damaged = false;
    bool m_utf16Errors = false;   // the decoder met invalid UTF-16 so far
};
