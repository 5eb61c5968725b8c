#include "database/dbmod/exportlines.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/exportcolumns.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/fieldvalues.h"
#include "foundation/folders.h"
#include "foundation/texts.h"

#include <QDateTime>

#include <limits>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

QString xmlEscaped(const QString &text)
{
    if (!text.contains(u'&') && !text.contains(u'<') && !text.contains(u'>'))
        return text;
    QString result = text;
    result.replace(u'&', "&amp;"_L1);
    result.replace(u'<', "&lt;"_L1);
    result.replace(u'>', "&gt;"_L1);
    return result;
}

// Runs write and passes closing to the sink however write ends.
int closingWith(const LineSink &sink, const QString &closing, const std::function<int()> &write)
{
    int count = 0;
    try {
        count = write();
    } catch (...) {
        sink(closing);
        throw;
    }
    sink(closing);
    return count;
}

// Whether a value holds the separator, a double quote or a line break. One
// pass over its bytes, as this runs for every value of an export.
bool needsQuotes(std::string_view value, const std::string &separator)
{
    const char first = separator.empty() ? '"' : separator.front();
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"' || c == '\r' || c == '\n')
            return true;
        if (c == first && value.substr(i, separator.size()) == separator)
            return true;
    }
    return false;
}

// Encloses the value that line holds from start in double quotes, its own
// doubled, when it needs them, as other programs read delimited text
// (RFC 4180); every other value stays as it is.
void quoteWhereNeeded(std::string &line, size_t start, const std::string &separator)
{
    if (!needsQuotes(std::string_view(line).substr(start), separator))
        return;
    std::string quoted = "\"";
    for (size_t i = start; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted += '"';
        quoted += line[i];
    }
    quoted += '"';
    line.replace(start, std::string::npos, quoted);
}

LineSink appendingTo(QStringList &lines)
{
    return [&lines](const QString &line) { lines.append(line); };
}

// The header row of captions and a row a record, with cell making each
// value's line from its trimmed export text: what the HTML and the XML
// table share.
int writeTableRows(DataSet *dataSet, const LineSink &sink, const QString &fields, int count,
                   const std::function<QString(const ExportColumn &)> &caption,
                   const std::function<QString(const ExportColumn &, const QString &)> &cell)
{
    const ExportColumns columns(dataSet, fields);
    sink(u" <tr>"_s);
    for (const ExportColumn &column : columns.columns)
        sink("  <th class=\"th_"_L1 + column.letter + "\">"_L1 + caption(column) + "</th>"_L1);
    sink(u" </tr>"_s);
    return VisitExportRecords(dataSet, count, columns.fieldIndexes, [&](const ScannedRecord &record) {
        sink(u" <tr>"_s);
        for (const ExportColumn &column : columns.columns)
            sink(cell(column, ExportText(record, column).trimmed()));
        sink(u" </tr>"_s);
        return true;
    });
}

} // namespace

QString &LineBreakMark()
{
    static QString mark = u"|"_s;
    return mark;
}

QString XmlDeclaration(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s
                                          : u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_s;
}

QString ExportStampLine()
{
    return "<!-- "_L1 + EditionCode() + " / "_L1 + ProgramVersion() + " / "_L1
        + localeValueText(QDateTime::currentDateTime(), FieldType::DateTime) + " -->"_L1;
}

int WriteDelimitedLines(DataSet *dataSet, const Utf8LineSink &sink, const QString &fields, const QString &sep,
                        int count, bool withHeader)
{
    if (!dataSet || !dataSet->isActive())
        return 0;
    const ControlsDisabled quiet(*dataSet);
    const ExportColumns columns(dataSet, fields);
    const std::string separator = sep.toStdString();
    std::string line;
    if (withHeader) {
        for (qsizetype i = 0; i < columns.columns.size(); ++i) {
            if (i > 0)
                line += separator;
            const size_t start = line.size();
            line += columns.columns.at(i).caption.toStdString();
            quoteWhereNeeded(line, start, separator);
        }
        sink(QByteArrayView(line.data(), qsizetype(line.size())));
    }
    const QByteArray mark = LineBreakMark().toUtf8();
    return VisitExportRecords(dataSet, count, columns.fieldIndexes, [&](const ScannedRecord &record) {
        line.clear();
        for (qsizetype i = 0; i < columns.columns.size(); ++i) {
            if (i > 0)
                line += separator;
            const size_t start = line.size();
            AppendExportText(line, record, columns.columns.at(i), mark);
            quoteWhereNeeded(line, start, separator);
        }
        sink(QByteArrayView(line.data(), qsizetype(line.size())));
        return true;
    });
}

int DBExportLines(DataSet *dataSet, QStringList &lines, const QString &fields, const QString &sep, int count,
                  bool withHeader)
{
    lines.clear();
    if (!dataSet || !dataSet->isActive())
        return 0;
    const DataSet::Bookmark mark = dataSet->bookmark();
    const int written = WriteDelimitedLines(
        dataSet, [&lines](QByteArrayView line) { lines.append(QString::fromUtf8(line)); }, fields, sep, count, withHeader);
    if (mark.isValid())
        dataSet->gotoBookmark(mark);
    return written;
}

int WriteHtmlTable(DataSet *dataSet, const LineSink &sink, const QString &fields, int count)
{
    if (!dataSet || !dataSet->isActive())
        return 0;
    const ControlsDisabled quiet(*dataSet);
    sink(u"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#C0C0C0\" width=\"100%\">"_s);
    return closingWith(sink, u"</table>"_s, [&] {
        return writeTableRows(
            dataSet, sink, fields, count, [](const ExportColumn &column) { return column.caption; },
            [](const ExportColumn &column, const QString &text) -> QString {
                const QString value = HtmlEntities(text, 2);
                return "  <td class=\"td_"_L1 + column.letter + "\">"_L1 + (value.isEmpty() ? u"&nbsp;"_s : value)
                    + "</td>"_L1;
            });
    });
}

int DBExportHtmlTable(DataSet *dataSet, QStringList &lines, const QString &fields, int count)
{
    return WriteHtmlTable(dataSet, appendingTo(lines), fields, count);
}

int WriteXmlTable(DataSet *dataSet, const LineSink &sink, const QString &fields, int count)
{
    if (!dataSet || !dataSet->isActive())
        return 0;
    const ControlsDisabled quiet(*dataSet);
    sink(ExportStampLine());
    sink(u" <table>"_s);
    return closingWith(sink, u" </table>"_s, [&] {
        return writeTableRows(
            dataSet, sink, fields, count, [](const ExportColumn &column) { return xmlEscaped(column.caption); },
            [](const ExportColumn &column, const QString &text) -> QString {
                return "  <"_L1 + column.name + " class=\"td_"_L1 + column.letter + "\">"_L1 + xmlEscaped(text)
                    + "</"_L1 + column.name + u'>';
            });
    });
}

int DBExportXmlTable(DataSet *dataSet, QStringList &lines, const QString &fields, int count)
{
    if (!dataSet || !dataSet->isActive())
        return 0;
    lines.append(XmlDeclaration(WriteEncoding()));
    return WriteXmlTable(dataSet, appendingTo(lines), fields, count);
}

void DBRecordSheet(DataSet *dataSet, QStringList &lines, const QString &fields, int count, int width)
{
    if (!dataSet || !dataSet->isActive() || dataSet->isEmpty())
        return;
    constexpr int LabelWidth = 14;
    const int textWidth = qMax(1, width - LabelWidth);
    const QString rule(qMax(width, LabelWidth + 1), u'-');
    const QString indent(LabelWidth, u' ');
    const bool rules = count != 1;
    QStringList names;
    ExpandFieldList(dataSet, names, fields);
    QVector<const Field *> sheetFields;
    QVector<int> fieldIndexes;
    for (const QString &name : std::as_const(names)) {
        const Field *field = FieldBySpec(dataSet, name);
        sheetFields.append(field);
        if (field)
            fieldIndexes.append(field->index());
    }

    const ControlsDisabled quiet(*dataSet);
    VisitExportRecords(dataSet, count < 0 ? std::numeric_limits<int>::max() : count, fieldIndexes,
                       [&](const ScannedRecord &record) {
        if (rules)
            lines.append(rule);
        int place = 0;
        for (int i = 0; i < names.size(); ++i) {
            const Field *field = sheetFields.at(i);
            if (!field)
                continue;
            const QString &name = names.at(i);
            const QString value = ExportValueText(*field, record.value(place++)).trimmed();
            if (value.isEmpty())
                continue;
            QString lead = PadRight(name + ": "_L1, LabelWidth);
            const QStringList valueLines = QString(value).replace("\r\n"_L1, "\n"_L1).replace(u'\r', u'\n').split(u'\n');
            for (const QString &valueLine : valueLines) {
                qsizetype at = 0;
                do {
                    lines.append(lead + valueLine.mid(at, textWidth));
                    lead = indent;
                    at += textWidth;
                } while (at < valueLine.size());
            }
        }
        return true;
    });
    if (rules)
        lines.append(rule);
}
