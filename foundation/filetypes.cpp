#include "foundation/filetypes.h"

using namespace Qt::StringLiterals;

namespace {

struct Signature
{
    QByteArrayView lead;
    // Text that follows the lead at once ("PNG" after 0x89).
    QByteArrayView then;
    const char *type;
};

} // namespace

QString SniffFileType(const QByteArray &data)
{
    // Tested in this order; the first that matches wins.
    static const Signature signatures[] = {
        {"BM", {}, "bmp"},
        {"\xFF\xD8\xFF", {}, "jpg"},
        {"\x89", "PNG", "png"},
        {"\xD7\xCD\xC6\x9A", {}, "wmf"},
        {QByteArrayView("\x00\x00\x01\x00\x01\x00\x20\x20\x04", 9), {}, "ico"},
        {"GIF89a", {}, "gif"},
        {"%PDF-", {}, "pdf"},
        {"MZP", {}, "exe"},
        {"{\\rtf1\\", {}, "rtf"},
        {"ABS0LUTEDATA", {}, "abs"},
        {QByteArrayView("\x81\x75\xE4\x39\x01\x00", 6), {}, "tdbd"},
        {QByteArrayView("\x96\x19\xE0\xBD\x01\x00", 6), {}, "cds"},
        {QByteArrayView("\x00\x01\x00\x00", 4), "Standard", "mdb"},
        {QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9), {}, "doc"},
    };
    for (const Signature &signature : signatures) {
        const qsizetype leadSize = signature.lead.size();
        if (data.startsWith(signature.lead)
            && QByteArrayView(data).sliced(leadSize).startsWith(signature.then))
            return QString::fromLatin1(signature.type);
    }
    return {};
}
