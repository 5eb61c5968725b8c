#include "database/dbmod/xlsxexport.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/exportcolumns.h"
#include "database/dbmod/exportprogress.h"
#include "foundation/atomicfile.h"
#include "foundation/error.h"
#include "foundation/messages.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Row 1 holds the captions.
constexpr int MaxRecords = LXW_ROW_MAX - 1;
constexpr int MaxWidth = 50;
// Integers beyond this lose digits in a spreadsheet's doubles.
constexpr qlonglong ExactIntegerLimit = qlonglong(1) << 53;

enum class CellKind { Number, Integer, Date, Time, Boolean, Text, Shown, Empty };

CellKind cellKind(FieldType type)
{
    if (type == FieldType::LargeInt || type == FieldType::AutoInc)
        return CellKind::Integer;
    if (isNumericType(type))
        return CellKind::Number;
    if (type == FieldType::Time)
        return CellKind::Time;
    if (isDateTimeType(type))
        return CellKind::Date;
    if (type == FieldType::Boolean)
        return CellKind::Boolean;
    if (isStringType(type) || isMemoType(type))
        return CellKind::Text;
    if (isBinaryType(type))
        return CellKind::Empty;
    return CellKind::Shown;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Readers take "_xHHHH_" in a cell text for the character HHHH; a text that
// holds such a run itself gets its "_" written as "_x005F_", so it reads back
// as it was. The library writes control characters in that form, but ends a
// text at a zero byte, so that one is written so here.
void escapeCharacterCodes(std::string &text)
{
    for (std::string::size_type at = text.find("_x"); at != std::string::npos; at = text.find("_x", at + 1)) {
        if (at + 7 > text.size() || text[at + 6] != '_' || !isHexDigit(text[at + 2]) || !isHexDigit(text[at + 3])
            || !isHexDigit(text[at + 4]) || !isHexDigit(text[at + 5]))
            continue;
        text.insert(at, "_x005F");
        at += 6;
    }
    for (std::string::size_type at = text.find('\0'); at != std::string::npos; at = text.find('\0', at))
        text.replace(at, 1, "_x0000_");
}

struct WorkbookFree
{
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};

class XlsxSheet
{
public:
    explicit XlsxSheet(AtomicFile &stream) : m_stream(stream)
    {
        m_name = QFile::encodeName(stream.temporaryFileName()).toStdString();
        lxw_workbook_options options{};
        // Rows go to the file as they are written, so a million records need no more memory than one.
        options.constant_memory = LXW_TRUE;
        m_workbook.reset(workbook_new_opt(m_name.c_str(), &options));
        if (!m_workbook)
            throw VelmoraError(u"Datei %1 kann nicht angelegt werden."_s.arg(stream.fileName()));
        m_sheet = workbook_add_worksheet(m_workbook.get(), "Table");
        m_cell = arial();
        m_header = arial();
        format_set_bold(m_header);
        m_headerRight = arial();
        format_set_bold(m_headerRight);
        format_set_align(m_headerRight, LXW_ALIGN_RIGHT);
        m_date = arial();
        format_set_num_format(m_date, "mm-dd-yyyy");
        m_time = arial();
        format_set_num_format(m_time, "hh:mm:ss");
    }

    lxw_format *cell() const { return m_cell; }
    lxw_format *date() const { return m_date; }
    lxw_format *time() const { return m_time; }

    void column(int column, int width, const QString &caption, bool alignRight)
    {
        check(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, m_cell));
        const QByteArray text = caption.toUtf8();
        check(worksheet_write_string(m_sheet, 0, lxw_col_t(column), text.constData(),
                                     alignRight ? m_headerRight : m_header));
    }

    void number(int row, int column, double value, lxw_format *format)
    {
        check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format));
    }

    void boolean(int row, int column, bool value)
    {
        check(worksheet_write_boolean(m_sheet, lxw_row_t(row), lxw_col_t(column), value ? 1 : 0, m_cell));
    }

    // text: UTF-8 without a terminating zero.
    void text(int row, int column, QByteArrayView text, const QString &fieldName)
    {
        m_text.assign(text.data(), size_t(text.size()));
        // A spreadsheet cell breaks lines at a line feed alone.
        for (std::string::size_type at = m_text.find("\r\n"); at != std::string::npos; at = m_text.find("\r\n", at))
            m_text.erase(at, 1);
        escapeCharacterCodes(m_text);
        const lxw_error result = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), m_text.c_str(), m_cell);
        if (result == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            throw VelmoraError(TranslateText(u"dbMod.e_xlsx_text"_s,
                                             u"Der Text in Feld %1 von Datensatz %2 ist länger als die 32.767 Zeichen, "
                                             u"die eine Zelle einer xlsx-Datei fasst. Die Datei wurde nicht geschrieben."_s)
                                   .arg(fieldName)
                                   .arg(row));
        check(result);
    }

    // Writes the workbook into the stream's temporary file.
    void close()
    {
        const lxw_error result = workbook_close(m_workbook.release());
        if (result != LXW_NO_ERROR)
            fail(result);
    }

private:
    lxw_format *arial()
    {
        lxw_format *format = workbook_add_format(m_workbook.get());
        format_set_font_name(format, "Arial");
        format_set_font_size(format, 10);
        return format;
    }

    void check(lxw_error result) const
    {
        if (result != LXW_NO_ERROR)
            fail(result);
    }

    [[noreturn]] void fail(lxw_error result) const
    {
        throw VelmoraError(u"Datei %1 kann nicht gesichert werden: %2"_s.arg(
            m_stream.fileName(), QString::fromUtf8(lxw_strerror(result))));
    }

    AtomicFile &m_stream;
    std::string m_name;
    std::unique_ptr<lxw_workbook, WorkbookFree> m_workbook;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_cell = nullptr;
    lxw_format *m_header = nullptr;
    lxw_format *m_headerRight = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_time = nullptr;
    std::string m_text;
};

// Days since 1899-12-30, the spreadsheet's day 0 (from 1900-03-01 on, where
// its phantom 29 February 1900 no longer shifts the count).
bool serialDate(const QDate &date, const QTime &time, double &serial)
{
    static const QDate origin(1899, 12, 30);
    if (!date.isValid() || date < QDate(1900, 3, 1) || date > QDate(9999, 12, 31))
        return false;
    serial = double(origin.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

struct XlsxColumn
{
    ExportColumn entry;
    CellKind kind;
};

void writeCell(XlsxSheet &sheet, int row, int column, const XlsxColumn &target, const ScannedRecord &record)
{
    const ExportColumn &entry = target.entry;
    if (target.kind == CellKind::Empty)
        return;
    if (target.kind == CellKind::Text) {
        QByteArrayView utf8;
        if (record.utf8Text(entry.place, utf8)) {
            if (!utf8.isEmpty())
                sheet.text(row, column, utf8, entry.name);
            return;
        }
    }
    const QVariant value = record.value(entry.place);
    if (value.isNull())
        return;
    switch (target.kind) {
    case CellKind::Number:
        sheet.number(row, column, value.toDouble(), sheet.cell());
        return;
    case CellKind::Integer: {
        const qlonglong number = value.toLongLong();
        if (number > -ExactIntegerLimit && number < ExactIntegerLimit) {
            sheet.number(row, column, double(number), sheet.cell());
            return;
        }
        break;
    }
    case CellKind::Time:
        sheet.number(row, column, value.toTime().msecsSinceStartOfDay() / 86400000.0, sheet.time());
        return;
    case CellKind::Date: {
        const QDateTime stamp = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        double serial = 0;
        if (serialDate(stamp.date(), stamp.time(), serial)) {
            sheet.number(row, column, serial, sheet.date());
            return;
        }
        break;
    }
    case CellKind::Boolean:
        sheet.boolean(row, column, value.toBool());
        return;
    default:
        break;
    }
    const QString shown = target.kind == CellKind::Text ? value.toString() : DisplayText(record, entry);
    if (!shown.isEmpty())
        sheet.text(row, column, shown.toUtf8(), entry.name);
}

} // namespace

int DBExportXlsx(DataSet *dataSet, const QString &fileName, const QString &fields, ExportProgress *progress)
{
    if (!dataSet || !dataSet->isActive() || fileName.isEmpty())
        return 0;
    const ControlsDisabled quiet(*dataSet);
    const ExportColumns exported(dataSet, fields);
    QVector<XlsxColumn> columns;
    for (const ExportColumn &entry : exported.columns) {
        if (entry.field && entry.field->isVisible())
            columns.append({entry, cellKind(entry.field->type())});
    }
    if (columns.size() > LXW_COL_MAX)
        columns.resize(LXW_COL_MAX);

    AtomicFile stream(fileName);
    XlsxSheet sheet(stream);
    for (int column = 0; column < columns.size(); ++column) {
        const ExportColumn &entry = columns.at(column).entry;
        const FieldType type = entry.field->type();
        sheet.column(column, qMin(entry.field->displayWidth() + 2, MaxWidth),
                     entry.captioned ? entry.caption : entry.field->displayName(),
                     type == FieldType::Float || type == FieldType::Date || type == FieldType::DateTime
                         || type == FieldType::TimeStamp);
    }

    if (progress)
        progress->started(qMin(dataSet->recordCount(), MaxRecords));
    int row = 0;
    bool full = false;
    VisitExportRecords(dataSet, 0, exported.fieldIndexes, [&](const ScannedRecord &record) {
        if (row == MaxRecords) {
            full = true;
            return false;
        }
        ++row;
        for (int column = 0; column < columns.size(); ++column)
            writeCell(sheet, row, column, columns.at(column), record);
        if (!progress)
            return true;
        progress->advanced(row);
        return row % ExportProgress::CheckEvery != 0 || !progress->aborted();
    });
    sheet.close();
    stream.commit();
    if (full)
        ReportSheetFull(dataSet, MaxRecords, u"xlsx"_s);
    return row;
}
