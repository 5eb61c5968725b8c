#include "database/dbmod/xlsxexport.h"

#include "database/dataset/field.h"
#include "database/dataset/dataset.h"
#include "database/dataset/storedvalue.h"
#include "database/dbmod/exportcolumns.h"
#include "database/dbmod/exportprogress.h"
#include "database/dbmod/xlsxbook.h"
#include "foundation/atomicfile.h"
#include "foundation/error.h"
#include "foundation/messages.h"

#include <QDateTime>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Row 1 holds the captions.
constexpr int MaxRecords = XlsxBook::MaxRows - 1;
constexpr int MaxWidth = 50;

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

void writeText(XlsxBook &book, int row, int column, QByteArrayView utf8, const QString &fieldName)
{
    if (!book.text(column, utf8))
        throw VelmoraError(TranslateText(u"dbMod.e_xlsx_text"_s,
                                         u"Der Text in Feld %1 von Datensatz %2 ist länger als die 32.767 Zeichen, "
                                         u"die eine Zelle einer xlsx-Datei fasst. Die Datei wurde nicht geschrieben."_s)
                               .arg(fieldName)
                               .arg(row));
}

// Days since 1899-12-30, the spreadsheet's day 0 (from 1900-03-01 on, where
// its phantom 29 February 1900 no longer shifts the count).
bool serialDate(const QDate &date, const QTime &time, double &serial)
{
    static const QDate origin(1899, 12, 30);
    static const QDate first(1900, 3, 1);
    static const QDate last(9999, 12, 31);
    if (!date.isValid() || date < first || date > last)
        return false;
    serial = double(origin.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

struct XlsxColumn
{
    ExportColumn entry;
    CellKind kind;
};

// Writes the cell from the value as stored where that alone says what
// writeCell() writes, for the plain values of most tables; false otherwise.
bool writeStoredCell(XlsxBook &book, int row, int column, const XlsxColumn &target, const StoredCell &stored)
{
    using Kind = StoredCell::Kind;
    if (stored.kind == Kind::Null)
        return true;
    switch (target.kind) {
    case CellKind::Text:
        if (stored.kind != Kind::Text)
            return false;
        if (!stored.text.isEmpty())
            writeText(book, row, column, stored.text, target.entry.name);
        return true;
    case CellKind::Number:
    case CellKind::Integer:
        if (stored.kind == Kind::Integer && stored.integer > -ExactIntegerLimit && stored.integer < ExactIntegerLimit) {
            book.number(column, double(stored.integer));
            return true;
        }
        // An integer field reads a fraction otherwise.
        if (stored.kind == Kind::Real && target.kind == CellKind::Number && !isIntegerType(target.entry.field->type())
            && std::isfinite(stored.real)) {
            book.number(column, stored.real);
            return true;
        }
        return false;
    case CellKind::Boolean:
        if (stored.kind != Kind::Integer)
            return false;
        book.boolean(column, stored.integer != 0);
        return true;
    case CellKind::Date: {
        QDate date;
        QTime time;
        double serial = 0;
        if (stored.kind != Kind::Text || !storedDateTimeParts(stored.text, date, time) || !serialDate(date, time, serial))
            return false;
        book.number(column, serial, XlsxBook::Style::Date);
        return true;
    }
    default:
        return false;
    }
}

void writeCell(XlsxBook &book, int row, int column, const XlsxColumn &target, const ScannedRecord &record,
               const StoredCell &stored)
{
    const ExportColumn &entry = target.entry;
    if (target.kind == CellKind::Empty || writeStoredCell(book, row, column, target, stored))
        return;
    if (target.kind == CellKind::Text) {
        QByteArrayView utf8;
        if (record.utf8Text(entry.place, utf8)) {
            if (!utf8.isEmpty())
                writeText(book, row, column, utf8, entry.name);
            return;
        }
    }
    if (target.kind == CellKind::Date) {
        QDate date;
        QTime time;
        double serial = 0;
        if (record.dateTimeParts(entry.place, date, time) && serialDate(date, time, serial)) {
            book.number(column, serial, XlsxBook::Style::Date);
            return;
        }
    }
    const QVariant value = record.value(entry.place);
    if (value.isNull())
        return;
    // A whole number goes through no double: past 2^53 it is written as its text.
    const int type = value.userType();
    const bool whole = type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::ULongLong;
    switch (whole && target.kind == CellKind::Number ? CellKind::Integer : target.kind) {
    case CellKind::Number: {
        const double number = value.toDouble();
        if (std::isfinite(number)) {
            book.number(column, number);
            return;
        }
        break;
    }
    case CellKind::Integer: {
        const qlonglong number = value.toLongLong();
        if (number > -ExactIntegerLimit && number < ExactIntegerLimit) {
            book.number(column, double(number));
            return;
        }
        break;
    }
    case CellKind::Time:
        book.number(column, value.toTime().msecsSinceStartOfDay() / 86400000.0, XlsxBook::Style::Time);
        return;
    case CellKind::Date: {
        const QDateTime stamp = value.metaType().id() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        // A time of day alone, as a date-time field keeps it, on the day 0.
        if (IsTimeOnly(stamp)) {
            book.number(column, stamp.time().msecsSinceStartOfDay() / 86400000.0, XlsxBook::Style::Time);
            return;
        }
        double serial = 0;
        if (serialDate(stamp.date(), stamp.time(), serial)) {
            book.number(column, serial, XlsxBook::Style::Date);
            return;
        }
        break;
    }
    case CellKind::Boolean:
        book.boolean(column, value.toBool());
        return;
    default:
        break;
    }
    const QString shown = target.kind == CellKind::Text ? value.toString() : DisplayText(record, entry);
    if (!shown.isEmpty())
        writeText(book, row, column, shown.toUtf8(), entry.name);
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
    if (columns.size() > XlsxBook::MaxColumns)
        columns.resize(XlsxBook::MaxColumns);

    AtomicFile stream(fileName);
    XlsxBook book(stream.temporaryFileName(), stream.fileName(), u"Table"_s);
    for (int column = 0; column < columns.size(); ++column)
        book.setColumnWidth(column, qMin(columns.at(column).entry.field->displayWidth() + 2, MaxWidth));
    book.beginRow(0);
    for (int column = 0; column < columns.size(); ++column) {
        const ExportColumn &entry = columns.at(column).entry;
        const FieldType type = entry.field->type();
        const bool alignRight = type == FieldType::Float || type == FieldType::Date || type == FieldType::DateTime
            || type == FieldType::TimeStamp;
        book.text(column, (entry.captioned ? entry.caption : entry.field->displayName()).toUtf8(),
                  alignRight ? XlsxBook::Style::HeaderRight : XlsxBook::Style::Header);
    }

    if (progress)
        progress->started(qMin(dataSet->recordCount(), MaxRecords));
    int row = 0;
    bool full = false;
    std::vector<StoredCell> stored(size_t(exported.fieldIndexes.size()));
    VisitExportRecords(dataSet, 0, exported.fieldIndexes, [&](const ScannedRecord &record) {
        if (row == MaxRecords) {
            full = true;
            return false;
        }
        ++row;
        book.beginRow(row);
        record.storedCells(0, int(stored.size()), stored.data());
        for (int column = 0; column < columns.size(); ++column) {
            const XlsxColumn &target = columns.at(column);
            writeCell(book, row, column, target, record, stored[size_t(target.entry.place)]);
        }
        if (!progress)
            return true;
        progress->advanced(row);
        return row % ExportProgress::CheckEvery != 0 || !progress->aborted();
    });
    book.close();
    stream.commit();
    if (full)
        ReportSheetFull(dataSet, MaxRecords, u"xlsx"_s);
    if (book.repairedTexts() > 0)
        ShowMsg(TranslateText(u"dbMod.w_xlsx_utf8"_s,
                              u"%1 Texte enthielten Bytes, die kein gültiges UTF-8 sind; in der xlsx-Datei steht "
                              u"an ihrer Stelle das Zeichen \"\uFFFD\"."_s)
                    .arg(book.repairedTexts()),
                u"w"_s);
    return row;
}
