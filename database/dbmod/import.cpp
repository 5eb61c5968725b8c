#include "database/dbmod/import.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/bulkwrite.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/fieldvalues.h"
#include "database/dbmod/importtextfile.h"
#include "foundation/folders.h"
#include "foundation/texts.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

bool canImportInto(const DataSet *dataSet)
{
    return dataSet && dataSet->isActive() && dataSet->canModify();
}

// Runs an import over the lines next() hands out; display held back.
template <typename NextLine>
int importLines(DataSet *dataSet, const QString &fields, bool postEach, NextLine next)
{
    QString line;
    if (!canImportInto(dataSet) || !next(line))
        return 0;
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
            while (next(line)) {
                if (!importer.add(line))
                    break;
                if (importer.posted() > posted) {
                    posted = importer.posted();
                    bulk.written();
                }
            }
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
    QStringList names = firstLine.split(m_separator);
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
                m_columns.append({position, spec, field, letter.at(0)});
        }
    }
    return !m_columns.isEmpty();
}

bool LineImporter::add(const QString &line)
{
    if (line.isEmpty())
        return true;
    if (!m_postEach)
        return addUnposted(line);
    QVector<QVariant> record = m_dataSet->newRecordValues();
    // The columns are in the order of their positions.
    auto column = m_columns.cbegin();
    int position = 0;
    const auto store = [&](const auto &values) {
        for (const QStringView value : values) {
            if (column == m_columns.cend())
                break;
            if (column->position != position++)
                continue;
            const Field *field = column->field;
            const QChar letter = column->letter;
            ++column;
            if (field->isReadOnly())
                continue;
            QVariant &target = record[field->index()];
            if (value.isEmpty()) {
                target = QVariant();
                continue;
            }
            target = field->convert(TextFieldValue(letter, value.toString()));
        }
    };
    // A value its field cannot take refuses the line: stored without it, the
    // record would lose it silently.
    try {
        // A one-character separator, the common case, is searched for faster.
        if (m_separator.size() == 1)
            store(QStringView(line).tokenize(m_separator.at(0)));
        else
            store(QStringView(line).tokenize(QStringView(m_separator)));
        m_dataSet->addRecord(record, m_append);
        ++m_posted;
    } catch (const DatabaseError &error) {
        NoteDBError(error.message());
        DBErrorList().append(line);
    }
    return true;
}

bool LineImporter::addUnposted(const QString &line)
{
    if (!DBCmd(m_dataSet, u"new"_s, DBErrSilent)) {
        DBErrorList().append(line);
        return true;
    }
    const QStringList values = line.split(m_separator);
    for (const Column &column : std::as_const(m_columns)) {
        if (column.position < values.size())
            PutFieldValue(m_dataSet, column.spec, values.at(column.position));
    }
    m_posted = 1;
    return false;
}

int DBImportLines(const QStringList &lines, DataSet *dataSet, const QString &fields, bool postEach)
{
    qsizetype at = 0;
    return importLines(dataSet, fields, postEach, [&](QString &line) {
        if (at >= lines.size())
            return false;
        line = lines.at(at++);
        return true;
    });
}

int DBImportFile(DataSet *dataSet, const QString &fileName)
{
    const QString path = ExpandPath(fileName);
    if (fileName.isEmpty() || !QFileInfo(path).isFile() || !canImportInto(dataSet))
        return 0;
    ImportTextFile file(path);
    return importLines(dataSet, QString(), true, [&](QString &line) { return file.readLine(line); });
}
