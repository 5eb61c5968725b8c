#include "formats/rtf/rtfcodepage.h"

#include "foundation/textfile.h"

#include <QStringDecoder>

namespace {

const char *codecName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 10000: return "macintosh";
    // Mac Japanese and the other Mac double-byte sets are their Windows sets
    // but for a few symbols; ICU knows the one-byte Mac sets by name.
    case 10001: return "Shift_JIS";
    case 10002: return "Big5";
    case 10003: return "EUC-KR";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10008: return "GB2312";
    case 10029: return "x-mac-centraleurroman";
    case 10081: return "x-mac-turkish";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

} // namespace

RtfCodePage::RtfCodePage() = default;
RtfCodePage::~RtfCodePage() = default;

int RtfCodePage::fromCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 85: return 10006;
    case 86: return 10081;
    case 88: return 10029;
    case 89: return 10007;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

bool RtfCodePage::encodesInAnsi(QChar c, char &byte)
{
    // The C1 controls in the page's holes are not written as text.
    const char16_t u = c.unicode();
    const int b = Windows1252Byte(u);
    if (b < 0 || (u >= 0x80 && u < 0xA0))
        return false;
    byte = char(b);
    return true;
}

QStringDecoder *RtfCodePage::decoderFor(int codePage)
{
    auto found = m_decoders.find(codePage);
    if (found != m_decoders.end())
        return found->second.get();
    std::unique_ptr<QStringDecoder> decoder;
    if (const char *name = codecName(codePage)) {
        decoder = std::make_unique<QStringDecoder>(name);
        if (!decoder->isValid())
            decoder.reset();
    }
    QStringDecoder *result = decoder.get();
    m_decoders.emplace(codePage, std::move(decoder));
    return result;
}

QString RtfCodePage::decode(const QByteArray &bytes, int codePage)
{
    if (codePage != Ansi) {
        if (QStringDecoder *decoder = decoderFor(codePage)) {
            QString text = decoder->decode(bytes);
            decoder->resetState();
            return text;
        }
    }
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text.append(Windows1252Char(uchar(b)));
    return text;
}
