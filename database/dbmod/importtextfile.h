#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>

// Reads a text file line by line, so files of any length take little
// memory. A byte-order mark chooses UTF-8 or UTF-16 for the whole file;
// without one each line is read as UTF-8 when it is valid UTF-8, else as
// Windows-1252. Lines end with LF or CR LF; the line ends are not returned.
class ImportTextFile
{
public:
    // Raises VelmoraError when the file cannot be opened.
    explicit ImportTextFile(const QString &fileName);

    // False at the end of the file.
    bool readLine(QString &line);

private:
    bool readUtf16Line(QString &line);
    QString decode8Bit(QByteArray bytes) const;

    QFile m_file;
    bool m_utf8Bom = false;
    QStringDecoder m_utf16;
    QString m_pending;   // decoded UTF-16 text not yet returned
};
