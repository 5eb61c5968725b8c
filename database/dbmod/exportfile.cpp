#include "database/dbmod/exportfile.h"

#include "database/dataset/dataset.h"
#include "database/dataset/field.h"
#include "database/dataset/storedvalue.h"
#include "database/dbmod/exportcolumns.h"
#include "database/dbmod/exportlines.h"
#include "database/dbmod/exporttextfile.h"
#include "database/dbmod/fieldvalues.h"
#include "database/dbmod/xlswriter.h"
#include "database/dbmod/xlsxexport.h"
#include "foundation/atomicfile.h"
#include "foundation/folders.h"
#include "foundation/messages.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstring>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString lowerExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool leadingPartOf(const QString &extension, QLatin1String full)
{
    return !extension.isEmpty() && QString(full).startsWith(extension);
}

int writeHtmlPage(DataSet *dataSet, ExportTextFile &file, const QString &fileName, const QString &fields, int count)
{
    const LineSink sink = [&file](const QString &line) { file.writeLine(line); };
    sink(u"<html>"_s);
    sink(ExportStampLine());
    for (const char *line : {"<head>", "<title>Tabelle</title>", "<style>", "<!--", ".td_n {text-align: right}",
                             ".td_b {text-align: center}", "-->", "</style>", "</head>", "<body>"})
        sink(QString::fromLatin1(line));
    sink("<h1>"_L1 + ExportTitle(dataSet, fileName) + "</h1>"_L1);
    const int written = WriteHtmlTable(dataSet, sink, fields, count);
    sink("<p>"_L1 + localeValueText(QDateTime::currentDateTime(), FieldType::DateTime) + "</p>"_L1);
    sink(u"</body>"_s);
    sink(u"</html>"_s);
    return written;
}

// An xls cell holds a number, a text as stored, or the value as the user sees it.
enum class XlsCell { Number, Text, Shown };

// Writes the cell from the value as stored where that alone says what
// putXlsCell() writes, for the plain values of most tables; false otherwise.
bool putStoredXlsCell(XlsWriter &xls, int row, int column, XlsCell kind, FieldType type, const StoredCell &stored)
{
    using Kind = StoredCell::Kind;
    switch (kind) {
    case XlsCell::Number:
        if (stored.kind == Kind::Null) {
            xls.number(row, column, 0);
            return true;
        }
        if (stored.kind == Kind::Integer && stored.integer > -ExactIntegerLimit && stored.integer < ExactIntegerLimit) {
            xls.number(row, column, double(stored.integer));
            return true;
        }
        // An integer field reads a fraction otherwise.
        if (stored.kind == Kind::Real && !isIntegerType(type)) {
            xls.number(row, column, stored.real);
            return true;
        }
        return false;
    case XlsCell::Text:
        if (stored.kind == Kind::Null) {
            xls.emptyLabel(row, column);
            return true;
        }
        // A text with a CR goes the way of putXlsCell(), which makes CR LF a LF.
        return stored.kind == Kind::Text
            && (stored.text.isEmpty() || !std::memchr(stored.text.data(), '\r', size_t(stored.text.size())))
            && xls.utf8Label(row, column, stored.text);
    case XlsCell::Shown:
        if (stored.kind == Kind::Null) {
            xls.emptyLabel(row, column);
            return true;
        }
        if (type == FieldType::Boolean && stored.kind == Kind::Integer)
            return xls.utf8Label(row, column, stored.integer != 0 ? "True" : "False");
        if (isDateTimeType(type)) {
            QDate date;
            QTime time;
            char text[19];
            const char *end = stored.kind == Kind::Text && storedDateTimeParts(stored.text, date, time)
                ? PutLocaleDateTimeText(text, date, time, type)
                : nullptr;
            return end && xls.utf8Label(row, column, QByteArrayView(text, end - text));
        }
        return false;
    }
    return false;
}

void putXlsCell(XlsWriter &xls, int row, int column, XlsCell kind, const ExportColumn &entry,
                const ScannedRecord &record)
{
    if (kind == XlsCell::Number) {
        // A text another program stored in a number column stays a text,
        // and so does a whole number a sheet's double cannot hold.
        const QVariant value = record.value(entry.place);
        const int type = value.userType();
        const bool exact = type != QMetaType::LongLong || exactWholeNumber(value.toDouble()) == value.toLongLong();
        if (value.isNull() || (type != QMetaType::QString && type != QMetaType::QByteArray && exact)) {
            xls.number(row, column, value.toDouble());
            return;
        }
    }
    // Texts as they are, other values as the user sees them.
    QString text = kind == XlsCell::Text ? ExportText(record, entry) : DisplayText(record, entry);
    if (text.contains(u'\r'))
        text.replace("\r\n"_L1, "\n"_L1);
    xls.label(row, column, text);
}

} // namespace

QString ExportTitle(const DataSet *dataSet, const QString &fileName)
{
    QString title = dataSet ? dataSet->objectName() : QString();
    while (!title.isEmpty() && title.at(0) >= u'a')
        title.remove(0, 1);
    return title.isEmpty() ? QFileInfo(fileName).completeBaseName() : title;
}

int DBExportFile(DataSet *dataSet, const QString &fileName, const QString &fields, const QString &sep, int count)
{
    if (fileName.isEmpty())
        return 0;
    std::optional<RecordKept> place;
    if (dataSet)
        place.emplace(*dataSet);
    const QString extension = lowerExtension(fileName);
    if (extension == ".xls"_L1)
        return DBExportXls(dataSet, fileName, fields, 0);
    if (extension == ".xlsx"_L1)
        return DBExportXlsx(dataSet, fileName, fields);
    if (!dataSet || !dataSet->isActive())
        return 0;

    ExportTextFile file(ExpandPath(fileName));
    const LineSink sink = [&file](const QString &line) { file.writeLine(line); };
    const Utf8LineSink utf8Sink = [&file](QByteArrayView line) { file.writeUtf8Line(line); };
    int written = 0;
    if (leadingPartOf(extension, ".htm"_L1)) {
        written = writeHtmlPage(dataSet, file, fileName, fields, count);
    } else if (leadingPartOf(extension, ".xml"_L1)) {
        file.writeEncodingLine(XmlDeclaration);
        written = WriteXmlTable(dataSet, sink, fields, count);
    } else {
        const QString separator = !sep.isEmpty() ? sep : extension == ".csv"_L1 ? u";"_s : u"\t"_s;
        written = WriteDelimitedLines(dataSet, utf8Sink, fields, separator, count, true);
    }
    file.commit();
    return written;
}

int DBExportXls(DataSet *dataSet, const QString &fileName, const QString &fields, int count)
{
    if (!dataSet || !dataSet->isActive() || fileName.isEmpty())
        return 0;
    const ControlsDisabled quiet(*dataSet);
    ExportColumns exported(dataSet, fields);
    QVector<ExportColumn> &columns = exported.columns;
    if (columns.size() > XlsWriter::MaxColumns)
        columns.resize(XlsWriter::MaxColumns);
    // What the record loop looks at, close together.
    struct XlsColumn
    {
        XlsCell kind;
        FieldType type;
        int place;
    };
    QVector<XlsColumn> cells;
    for (const ExportColumn &column : std::as_const(columns)) {
        const QString letter = RawFieldTypeLetter(dataSet, column.spec);
        const XlsCell kind = letter.size() == 1 && QStringView(u"iafc").contains(letter.at(0)) ? XlsCell::Number
            : column.isText                                                                  ? XlsCell::Text
                                                                                             : XlsCell::Shown;
        cells.append({kind, column.field ? column.field->type() : FieldType::Unknown, column.place});
    }

    AtomicFile stream(fileName);
    XlsWriter xls(stream);
    for (int column = 0; column < columns.size(); ++column)
        xls.label(0, column, columns.at(column).caption);

    constexpr int MaxRecords = XlsWriter::MaxRows - 1;
    int row = 0;
    bool full = false;
    std::vector<StoredCell> stored(size_t(exported.fieldIndexes.size()));
    VisitExportRecords(dataSet, count, exported.fieldIndexes, [&](const ScannedRecord &record) {
        if (row == MaxRecords) {
            full = true;
            return false;
        }
        ++row;
        record.storedCells(0, int(stored.size()), stored.data());
        for (int column = 0; column < cells.size(); ++column) {
            const XlsColumn &cell = cells.at(column);
            if (cell.place < 0
                || !putStoredXlsCell(xls, row, column, cell.kind, cell.type, stored[size_t(cell.place)]))
                putXlsCell(xls, row, column, cell.kind, columns.at(column), record);
        }
        return true;
    });
    xls.finish();
    stream.commit();
    if (full)
        ReportSheetFull(dataSet, MaxRecords, u"xls"_s);
    // The format holds no more; the user must know which file keeps everything.
    if (xls.alteredTexts() > 0)
        ShowMsg(TranslateText(u"dbMod.w_xls_texts"_s,
                              u"%1 Texte passen nicht ganz in eine xls-Datei (höchstens %2 Zeichen, nur "
                              u"westeuropäische Schrift) und wurden gekürzt oder mit \"?\" geschrieben. Eine "
                              u".xlsx-Datei nimmt sie vollständig auf."_s)
                    .arg(xls.alteredTexts())
                    .arg(XlsWriter::MaxTextLength),
                u"w"_s);
    return row;
}
