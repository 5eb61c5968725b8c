#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The one codec every reader and writer of text files uses. Reading accepts
// a byte-order mark, valid UTF-8, and otherwise Windows-1252. Writing uses
// Windows-1252 with CR LF by default, so files stay byte-compatible with
// those of the Windows program; SetWriteEncoding switches new files to UTF-8.
// A text that Windows-1252 cannot hold is written as UTF-8 rather than lose
// characters.

enum class TextEncoding { Windows1252, Utf8, Utf16LE, Utf16BE };
enum class LineEnd { CrLf, Lf, Cr };

struct TextFormat
{
    TextEncoding encoding = TextEncoding::Windows1252;
    bool bom = false;
    LineEnd lineEnd = LineEnd::CrLf;

    bool operator==(const TextFormat &other) const
    {
        return encoding == other.encoding && bom == other.bom && lineEnd == other.lineEnd;
    }
    bool operator!=(const TextFormat &other) const { return !(*this == other); }
};

// The encoding used for new files (Windows-1252 unless switched).
TextEncoding WriteEncoding();
void SetWriteEncoding(TextEncoding encoding);
// The format for writing text: the write encoding with CR LF, switched to
// UTF-8 when text holds characters Windows-1252 cannot represent.
TextFormat WriteFormatFor(const QString &text);
// How a file in format original keeps its format when text is written back.
TextFormat KeepFormatFor(const TextFormat &original, const QString &text);

bool IsWindows1252Encodable(const QString &text);
// One byte of the page as a character, and a character's byte (-1 when the
// page has none). The five unassigned bytes stand for the C1 controls.
QChar Windows1252Char(uchar byte);
int Windows1252Byte(char16_t c);
QString DecodeWindows1252(const QByteArray &bytes);
// Whether every byte is 7-bit ASCII, the same text in every encoding here.
bool IsAscii(QByteArrayView bytes);
// Characters outside Windows-1252 become "?".
QByteArray EncodeWindows1252(const QString &text);
// The same written to out, one byte a character; returns the end.
char *EncodeWindows1252(QStringView text, char *out);
// Appends UTF-8 text to out as Windows-1252; false, with out as it was, when
// a character has no Windows-1252 byte or the text is no valid UTF-8.
bool AppendWindows1252(QByteArrayView utf8, QByteArray &out);
// The same into out, which has room for utf8.size() bytes: the end of what
// was written, or nullptr.
char *EncodeUtf8AsWindows1252(QByteArrayView utf8, char *out);

// Decodes file bytes; format (when given) receives the encoding, BOM and the
// first line end found (CR LF when the text has none). Line ends are kept.
QString DecodeText(const QByteArray &bytes, TextFormat *format = nullptr);
// Encodes text with every line end (CR LF, LF or CR) written as format asks.
QByteArray EncodeText(const QString &text, const TextFormat &format);

// Reads a text file; raises VelmoraError when it cannot be read.
QString ReadTextFile(const QString &fileName, TextFormat *format = nullptr);
// Writes text atomically in format; raises VelmoraError on failure.
void WriteTextFile(const QString &fileName, const QString &text, const TextFormat &format);
// Writes text atomically in WriteFormatFor(text).
void WriteTextFile(const QString &fileName, const QString &text);
// Writes 8-bit text as it is; with append, adds to an existing file.
// Raises VelmoraError on failure; returns true.
bool WriteTextFile(const QByteArray &bytes, const QString &fileName, bool append);
