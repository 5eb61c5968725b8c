#include "database/dbmod/exportcolumns.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/fieldvalues.h"
#include "foundation/messages.h"

#include <cstring>

namespace {

// The current record of a dataset, handed out as a scan hands out records.
class CurrentRecord final : public ScannedRecord
{
public:
    CurrentRecord(const DataSet &dataSet, const QVector<int> &fields) : m_dataSet(dataSet), m_fields(fields) {}
    QVariant value(int column) const override { return m_dataSet.field(m_fields.at(column))->value(); }

private:
    const DataSet &m_dataSet;
    QVector<int> m_fields;
};

bool hasLineBreak(QByteArrayView text)
{
    // An empty view may have no data at all, which memchr must not get.
    return !text.isEmpty()
        && (std::memchr(text.data(), '\n', size_t(text.size())) || std::memchr(text.data(), '\r', size_t(text.size())));
}

} // namespace

ExportColumns::ExportColumns(DataSet *dataSet, const QString &fields)
{
    QStringList entries;
    ExpandFieldList(dataSet, entries, fields);
    columns.reserve(entries.size());
    for (const QString &entry : std::as_const(entries)) {
        ExportColumn column;
        const qsizetype arrow = entry.indexOf(QLatin1String("->"));
        column.name = arrow < 0 ? entry : entry.left(arrow);
        column.caption = arrow < 0 ? entry : entry.mid(arrow + 2);
        column.captioned = arrow >= 0;
        column.field = dataSet->findField(column.name);
        column.spec = column.field ? QString::number(column.field->index()) : column.name;
        column.letter = FieldTypeLetter(dataSet, column.spec);
        column.isText = column.letter == QLatin1String("s") || column.letter == QLatin1String("m");
        if (column.field) {
            column.place = static_cast<int>(fieldIndexes.size());
            fieldIndexes.append(column.field->index());
        }
        columns.append(column);
    }
}

QString ExportText(const ScannedRecord &record, const ExportColumn &column)
{
    if (column.place < 0)
        return QString();
    if (column.isText) {
        QByteArrayView text;
        if (record.utf8Text(column.place, text))
            return QString::fromUtf8(text);
        return record.value(column.place).toString();
    }
    // Dates are written as the user sees them, and storage may give that text directly.
    if (isDateTimeType(column.field->type()))
        return DisplayText(record, column);
    return ExportValueText(*column.field, record.value(column.place));
}

QString DisplayText(const ScannedRecord &record, const ExportColumn &column)
{
    QString text;
    if (column.place < 0 || record.localeText(column.place, text))
        return text;
    return localeValueText(record.value(column.place), column.field->type());
}

void AppendExportText(std::string &line, const ScannedRecord &record, const ExportColumn &column, QByteArrayView mark)
{
    QByteArrayView text;
    QByteArray converted;
    if (!column.isText || !record.utf8Text(column.place, text)) {
        converted = ExportText(record, column).toUtf8();
        text = converted;
    }
    if (!hasLineBreak(text)) {
        line.append(text.data(), size_t(text.size()));
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r' || c == '\n') {
            line.append(mark.data(), size_t(mark.size()));
            if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else {
            line += c;
        }
    }
}

int VisitExportRecords(DataSet *dataSet, int count, const QVector<int> &fieldIndexes, const ExportVisitor &visit)
{
    if (!dataSet->isActive() || dataSet->isEmpty())
        return 0;
    if (count <= 0)
        return dataSet->scan(fieldIndexes, visit);
    const CurrentRecord record(*dataSet, fieldIndexes);
    int visited = 0;
    for (;;) {
        ++visited;
        if (!visit(record) || visited == count)
            break;
        dataSet->next();
        if (dataSet->eof())
            break;
    }
    return visited;
}

void ReportSheetFull(DataSet *dataSet, int maxRecords, const QString &format)
{
    dataSet->prior();
    ShowMsg(TranslateText(QLatin1String("dbMod.w_") + format + QLatin1String("_full"),
                          QStringLiteral("%1 Datensätze wurden geschrieben. Die übrigen passen nicht in eine %2-Datei, "
                                         "die höchstens %1 Datensätze fasst."))
                .arg(maxRecords)
                .arg(format),
            QStringLiteral("w"));
}
