// libFuzzer entry for the values of delimited text: any lines must split
// without a crash, and values quoted as the export quotes them must come
// back exactly, whatever they hold.
#include "database/dbmod/delimitedrecord.h"

#include <cstdint>
#include <cstdlib>

namespace {

QString quoted(const QString &value, const QString &separator)
{
    if (!value.contains(separator) && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the separator, the rest is the text.
    static const QString separators[] = {QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral(","),
                                         QStringLiteral("|"), QStringLiteral("<br>")};
    const QString separator = separators[data[0] % 5];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QStringList lines = text.split(u'\n');

    DelimitedRecord record(separator);
    bool complete = record.start(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i)
        complete = complete ? record.start(lines.at(i)) : record.resume(u"\n", lines.at(i));
    for (qsizetype i = 0; i < record.size(); ++i) {
        if (record.value(i).size() > record.text().size())
            abort();
    }

    // The lines as values: quoted, joined and split again, they are what they were.
    QStringList values = lines;
    QStringList written;
    for (const QString &value : std::as_const(values))
        written.append(quoted(value, separator));
    DelimitedRecord back(separator);
    if (!back.start(written.join(separator)) || back.size() != values.size())
        abort();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (back.value(i) != values.at(i))
            abort();
    }
    return 0;
}
