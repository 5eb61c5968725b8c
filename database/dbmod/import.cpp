#include "database/dbmod/import.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/bulkwrite.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/fieldvalues.h"
#include "database/dbmod/importtextfile.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/texts.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The text of value i as TextFieldValue reads it. That drops one pair of
// enclosing quotes, so a quoted value that keeps quotes of its own is handed
// over in one pair more.
QString fieldText(const DelimitedRecord &record, qsizetype i)
{
    const QStringView value = record.value(i);
    if (record.quoted(i) && value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return u'"' + value.toString() + u'"';
    return value.toString();
}

// Runs an import over the lines next(line, lineEnd) hands out; display held back.
template <typename NextLine>
int importLines(DataSet *dataSet, const QString &fields, bool postEach, NextLine next)
{
    QString line;
    QString lineEnd;
    if (!DBCanWrite(dataSet))
        return 0;
    if (!next(line, lineEnd)) {
        NoteDBError(TranslateText(u"dbMod.e_import_empty"_s,
                                  u"Nichts eingelesen: der Text ist leer. Die erste Zeile muss die Feldnamen nennen."_s));
        return 0;
    }
    LineImporter importer(dataSet, fields, postEach);
    if (!importer.start(line))
        return 0;
    const ControlsDisabled quiet(*dataSet);
    // What was written before an error ends the run is kept; the user must
    // know how much.
    int kept = 0;
    try {
        BulkWrite bulk(dataSet);
        try {
            int posted = 0;
            QString previousEnd = lineEnd;
            bool going = true;
            while (going && next(line, lineEnd)) {
                going = importer.add(line, previousEnd);
                previousEnd = lineEnd;
                if (importer.posted() > posted) {
                    posted = importer.posted();
                    bulk.written();
                }
            }
            if (going)
                importer.finish();
            if (importer.posted() > posted)
                bulk.written(importer.posted() - posted);
            bulk.finish();
        } catch (const DatabaseError &) {
            try {
                bulk.finish();
            } catch (const DatabaseError &) {
                // The error that ended the run is the one the user sees.
            }
            kept = bulk.committed();
            throw;
        }
    } catch (const DatabaseError &error) {
        throw DatabaseError(error.message() + u' '
                            + QStringLiteral("Bis zum Abbruch wurden %1 Datensätze gespeichert.").arg(kept));
    }
    return importer.posted();
}

} // namespace

LineImporter::LineImporter(DataSet *dataSet, const QString &fields, bool postEach)
    : m_dataSet(dataSet), m_fields(fields), m_postEach(postEach)
{
}

bool LineImporter::start(const QString &firstLine)
{
    m_separator = DetectSeparator(firstLine);
    m_append = NewAppends();
    m_record = DelimitedRecord(m_separator);
    m_open = false;
    m_record.start(firstLine);
    QStringList names;
    for (qsizetype i = 0; i < m_record.size(); ++i)
        names.append(m_record.value(i).toString());
    m_names = names.size();
    if (!m_fields.isEmpty()) {
        QString rest = m_fields;
        for (QString &name : names)
            name = rest.isEmpty() ? QString() : CutItem(rest, DetectSeparator(rest));
    }
    m_columns.clear();
    for (int position = 0; position < names.size(); ++position) {
        const QString &name = names.at(position);
        const qsizetype arrow = name.indexOf("->"_L1);
        const QString target = arrow < 0 ? name : name.mid(arrow + 2);
        if (target.trimmed().isEmpty())
            continue;
        if (Field *field = m_dataSet->findField(target)) {
            const QString spec = QString::number(field->index());
            // Fields that PutFieldValue does not store into stay out.
            const QString letter = FieldTypeLetter(m_dataSet, spec);
            if (TakesText(letter))
                m_columns.append({position, spec, field, letter.at(0),
                                  letter == u"s"_s && isStringType(field->type())});
        }
    }
    if (m_columns.isEmpty()) {
        NoteDBError(TranslateText(u"dbMod.e_import_no_field"_s,
                                  u"Nichts eingelesen: keine Spalte der ersten Zeile nennt ein Feld der Tabelle."_s));
        return false;
    }
    return true;
}

bool LineImporter::isBlank(const QString &line) const
{
    for (qsizetype i = 0; i < line.size();) {
        if (QStringView(line).sliced(i).startsWith(m_separator)) {
            i += m_separator.size();
        } else if (line.at(i).isSpace()) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

bool LineImporter::add(const QString &line, QStringView lineEnd)
{
    if (m_open) {
        m_openLines.append({lineEnd.toString(), line});
        m_open = !m_record.resume(lineEnd, line);
    } else if (isBlank(line)) {
        return true;
    } else {
        m_open = !m_record.start(line);
        if (m_open)
            m_openLines = {{QString(), line}};
    }
    if (m_open)
        return true;
    if (m_openLines.size() > 1 && m_record.strayQuote())
        return readAgain(std::exchange(m_openLines, {}));
    m_openLines.clear();
    if (hasSurplus()) {
        reject(TranslateText(u"dbMod.e_import_surplus"_s, u"Die Zeile hat %1 Werte, die erste Zeile nur %2 Spalten."_s)
                   .arg(m_record.size())
                   .arg(m_names),
               m_record.text());
        return true;
    }
    if (!m_postEach)
        return storeUnposted();
    store();
    return true;
}

bool LineImporter::hasSurplus() const
{
    // Empty values beyond the columns, as spreadsheets write them, carry nothing.
    for (qsizetype i = m_names; i < m_record.size(); ++i) {
        if (!m_record.value(i).isEmpty())
            return true;
    }
    return false;
}

void LineImporter::finish()
{
    // Lines read again may open a value of their own that never closes.
    while (m_open) {
        m_open = false;
        if (!readAgain(std::exchange(m_openLines, {})))
            return;
    }
}

bool LineImporter::readAgain(const QList<Line> &lines)
{
    // The record ends at its own line end: the lines after it are records of
    // their own, however few values they have, so one stray quote costs one
    // record, not every shorter one after it.
    reject(TranslateText(u"dbMod.e_import_open_quote"_s,
                         u"Ein Wert in Anführungszeichen wird nicht geschlossen. Die Zeile wird nicht eingelesen; "
                         u"die folgenden Zeilen werden als eigene Datensätze gelesen."_s),
           lines.first().text);
    for (qsizetype next = 1; next < lines.size(); ++next) {
        if (!add(lines.at(next).text, lines.at(next).end))
            return false;
    }
    return true;
}

void LineImporter::reject(const QString &message, const QString &text)
{
    NoteDBError(message);
    DBErrorList().append(text);
}

void LineImporter::store()
{
    QVector<QVariant> record = m_dataSet->newRecordValues();
    // A value its field cannot take refuses the line: stored without it, the
    // record would lose it silently.
    try {
        for (const Column &column : std::as_const(m_columns)) {
            if (column.position >= m_record.size())
                break;
            const Field *field = column.field;
            if (field->isReadOnly())
                continue;
            const QStringView text = m_record.value(column.position);
            if (text.isEmpty()) {
                record[field->index()] = QVariant();
                continue;
            }
            // What TextFieldValue and the field's conversion make of it.
            if (column.text && !text.startsWith(u'"')) {
                record[field->index()] = text.toString();
                continue;
            }
            QVariant value = fieldValue(column, text);
            // A text that reads as no date goes to the field as it stands,
            // which refuses it: taken as none, the field would be cleared.
            if (value.isNull())
                value = text.toString();
            record[field->index()] = field->convert(value);
        }
        m_dataSet->addRecord(record, m_append);
        ++m_posted;
    } catch (const DatabaseError &error) {
        reject(error.message(), m_record.text());
    }
}

QVariant LineImporter::fieldValue(const Column &column, QStringView text)
{
    // A memo in quotes holds its line breaks as they are, and no marks.
    if (column.letter == u'm' && m_record.quoted(column.position))
        return text.toString();
    // Without a quote in front, TextFieldValue takes most texts as they stand
    // and reads dates in digits as StrToDateTimeLoose does, made here once a day.
    if (!text.startsWith(u'"')) {
        const char16_t letter = column.letter.unicode();
        if (letter != u'b' && letter != u'd' && letter != u'm' && letter != u'x')
            return text.toString();
        // A yes or no keeps nothing of its text, which need not be copied.
        if (letter == u'b')
            return TextFieldValue(column.letter, QString::fromRawData(reinterpret_cast<const QChar *>(text.data()), text.size()));
        QDate date;
        QTime time;
        if (column.letter == u'd' && ReadDigitDateTime(text, date, time) == DigitDateTimeForm::Digits) {
            const QDateTime stamp = date.isValid() ? m_dates.dateTime(date, time) : QDateTime();
            return stamp.isValid() ? QVariant(stamp) : QVariant();
        }
    }
    return TextFieldValue(column.letter, fieldText(m_record, column.position));
}

bool LineImporter::storeUnposted()
{
    if (!DBCmd(m_dataSet, u"new"_s, DBErrSilent)) {
        DBErrorList().append(m_record.text());
        return true;
    }
    for (const Column &column : std::as_const(m_columns)) {
        if (column.position < m_record.size())
            PutFieldValue(m_dataSet, column.spec, fieldText(m_record, column.position));
    }
    m_posted = 1;
    return false;
}

int DBImportLines(const QStringList &lines, DataSet *dataSet, const QString &fields, bool postEach)
{
    qsizetype at = 0;
    // The lines of a list were split at the system's line ends.
    return importLines(dataSet, fields, postEach, [&](QString &line, QString &lineEnd) {
        if (at >= lines.size())
            return false;
        line = lines.at(at++);
        lineEnd = u"\r\n"_s;
        return true;
    });
}

QString DBImportFileHeader(const QString &fileName)
{
    ImportTextFile file(ExpandPath(fileName));
    QString line;
    file.readLine(line);
    return line;
}

int DBImportFile(DataSet *dataSet, const QString &fileName, const QString &fields)
{
    const QString path = ExpandPath(fileName);
    if (fileName.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    ImportTextFile file(path);
    bool header = true;
    return importLines(dataSet, fields, true, [&](QString &line, QString &lineEnd) {
        for (;;) {
            const bool read = file.readLine(line);
            lineEnd = file.lineEnd();
            if (read && file.lineDamaged()) {
                const QString encoding = file.encodingName();
                // Listed, not stored with U+FFFD in place of what the file held.
                // A damaged header still names the columns it can; the one
                // it cannot names no field.
                if (header) {
                    NoteDBError(TranslateText(u"dbMod.e_import_damaged_header"_s,
                                              u"Die erste Zeile enthält Bytes, die kein gültiges %1 sind."_s)
                                    .arg(encoding));
                    DBErrorList().append(line);
                    header = false;
                    return true;
                }
                NoteDBError(TranslateText(u"dbMod.e_import_damaged_line"_s,
                                          u"Die Zeile enthält Bytes, die kein gültiges %1 sind, und wurde nicht "
                                          u"eingelesen."_s)
                                .arg(encoding));
                DBErrorList().append(line);
                continue;
            }
            if (!read || !file.lineTooLong()) {
                header = false;
                return read;
            }
            const QString limit = QString::number(ImportTextFile::MaxLineBytes / (1024 * 1024));
            if (header)
                throw DatabaseError(TranslateText(u"dbMod.e_import_long_header"_s,
                                                  u"Nichts eingelesen: die erste Zeile ist länger als %1 MB."_s)
                                        .arg(limit));
            // Listed, not cut: the records after it are read as usual.
            NoteDBError(TranslateText(u"dbMod.e_import_long_line"_s,
                                      u"Die Zeile ist länger als %1 MB und wurde nicht eingelesen."_s)
                            .arg(limit));
            DBErrorList().append(line);
        }
    });
}
