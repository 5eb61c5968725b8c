// libFuzzer entry for the cell texts of the .xlsx writer: whatever the bytes,
// the text element must be well-formed XML, and a reader that turns the
// "_xHHHH_" codes back must get the text as it was (line breaks as line
// feeds), counted as the writer counts it (in UTF-16 units).
#include "database/dbmod/xlsxtext.h"

#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>

namespace {

QString readBack(const std::string &element)
{
    QXmlStreamReader reader(QByteArray::fromStdString(element));
    QString text;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters)
            text += reader.text();
    }
    if (reader.hasError())
        abort();
    static const QRegularExpression code(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString decoded;
    qsizetype from = 0;
    for (auto match = code.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        decoded += QStringView(text).mid(from, found.capturedStart() - from);
        decoded += QChar(char16_t(found.captured(1).toUShort(nullptr, 16)));
        from = found.capturedEnd();
    }
    return decoded + QStringView(text).mid(from);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::string element = "<t xml:space=\"preserve\">";
    const bool repaired = AppendXlsxCellText(element, input);
    element += "</t>";
    const QString back = readBack(element);
    const QByteArray bytes(input.data(), qsizetype(size));
    if (repaired == bytes.isValidUtf8())
        abort();
    if (repaired)
        return 0;
    QString expected = QString::fromUtf8(bytes);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (back != expected || XlsxCellTextLength(QByteArrayView(bytes)) != size_t(expected.size()))
        abort();
    return 0;
}
