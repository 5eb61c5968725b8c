#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

// Turns the 8-bit text of an RTF file into Unicode. Windows-1252 is built in
// because it is the common case and must work without ICU; other Windows code
// pages go through Qt's converters and fall back to 1252 when unavailable.
class RtfCodePage
{
public:
    static constexpr int Ansi = 1252;

    RtfCodePage();
    ~RtfCodePage();

    // Code page of a font table \fcharsetN, 0 when the charset names none
    // (the document's code page then applies).
    static int fromCharset(int charset);
    // Whether the code page is one of the Macintosh's (10000 and on).
    static bool isMac(int codePage) { return codePage >= 10000 && codePage < 10100; }

    // Whether text can be written in 1252 as \'hh; false for characters that
    // need \uN.
    static bool encodesInAnsi(QChar c, char &byte);

    QString decode(const QByteArray &bytes, int codePage);

private:
    QStringDecoder *decoderFor(int codePage);

    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};
