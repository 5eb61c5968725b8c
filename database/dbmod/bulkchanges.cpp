#include "database/dbmod/bulkchanges.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/bulkwrite.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/fieldvalues.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Assignment
{
    QString field;   // the field's index, as the value routines name it
    QVariant value;
};

QList<Assignment> parseValues(DataSet *dataSet, const QString &values)
{
    const QChar separator = values.contains(u';') ? u';' : values.contains(u'~') ? u'~' : u';';
    QList<Assignment> result;
    const QStringList entries = values.split(separator);
    for (const QString &entry : entries) {
        // The value may hold "=" itself.
        const qsizetype equals = entry.indexOf(u'=');
        const QString name = entry.left(equals);
        const Field *field = dataSet->findField(name);
        if (!field || name.trimmed().isEmpty())
            continue;
        result.append({QString::number(field->index()), equals < 0 ? QString() : entry.mid(equals + 1)});
    }
    return result;
}

// Moves on after a record was changed: a record that left the dataset's
// filter took the cursor to the next one already.
void moveOn(DataSet *dataSet, int countBefore)
{
    if (dataSet->recordCount() >= countBefore)
        dataSet->next();
}

int runLength(DataSet *dataSet, int count)
{
    if (count > 0)
        return count;
    dataSet->first();
    return dataSet->recordCount();
}

// Lists a record left unchanged and why, by its number in the run.
void refused(int record, const QString &reason)
{
    DBErrorList().append(u"Datensatz %1: %2"_s.arg(record).arg(reason));
}

// Runs change on up to records records from the cursor on, batched into
// transactions; change gets the record's number in the run and says whether
// it wrote its record. Returns the records written.
int changeRecords(DataSet *dataSet, int records, const std::function<bool(int)> &change)
{
    BulkWrite bulk(dataSet);
    int written = 0;
    for (int n = 0; n < records && !dataSet->isEmpty(); ++n) {
        const int countBefore = dataSet->recordCount();
        if (change(n + 1)) {
            ++written;
            bulk.written();
        }
        moveOn(dataSet, countBefore);
        if (dataSet->eof())
            break;
    }
    bulk.finish();
    return written;
}

// Puts every value into the current record, or stops at the first one
// refused: a record takes all its values or none. Empty when all went in.
QString assign(DataSet *dataSet, const QList<Assignment> &assignments)
{
    QString reason;
    for (const Assignment &assignment : assignments) {
        if (!PutFieldValue(dataSet, assignment.field, assignment.value, &reason))
            break;
    }
    return reason;
}

int setAssignments(DataSet *dataSet, const QList<Assignment> &assignments, int count, bool postEach)
{
    if (assignments.isEmpty())
        return 0;
    const ControlsDisabled quiet(*dataSet);
    const int records = runLength(dataSet, count);
    if (!postEach) {
        // Only the current record, left in edit for the user to post.
        if (records <= 0 || dataSet->isEmpty())
            return 0;
        return assign(dataSet, assignments).isEmpty() ? 1 : 0;
    }
    return changeRecords(dataSet, records, [&](int record) {
        QString reason = assign(dataSet, assignments);
        if (reason.isEmpty() && DBCmd(dataSet, u"post"_s, DBErrSilent))
            return true;
        // A refused post noted its bare message already.
        if (reason.isEmpty() && !DBErrorList().isEmpty())
            reason = DBErrorList().takeLast();
        refused(record, reason);
        DBCmd(dataSet, u"cancel"_s, DBErrSilent);
        return false;
    });
}

} // namespace

int DBSetValues(DataSet *dataSet, const QString &values, int count, bool postEach)
{
    if (!dataSet || !dataSet->isActive() || !dataSet->canModify())
        return 0;
    return setAssignments(dataSet, parseValues(dataSet, values), count, postEach);
}

int DBSetValue(DataSet *dataSet, const QString &field, const QVariant &value, int count)
{
    if (!dataSet || !dataSet->isActive() || !dataSet->canModify())
        return 0;
    const Field *target = dataSet->findField(field);
    if (!target) {
        NoteDBError(u"Das Feld '%1' gibt es in der Tabelle nicht."_s.arg(field));
        return 0;
    }
    return setAssignments(dataSet, {{QString::number(target->index()), value}}, count, true);
}

int DBReplaceText(DataSet *dataSet, const QString &field, const QString &find, const QString &replace, bool partial,
                  int count)
{
    if (!dataSet || !dataSet->isActive() || !dataSet->canModify() || find == replace)
        return 0;
    // An empty text is part of every text: each record would get replace in front.
    if (partial && find.isEmpty()) {
        NoteDBError(u"Ein leerer alter Wert kann nicht als Teil ersetzt werden."_s);
        return 0;
    }
    Field *target = field.trimmed().isEmpty() ? nullptr : FieldBySpec(dataSet, field);
    if (!target) {
        NoteDBError(u"Das Feld '%1' gibt es in der Tabelle nicht."_s.arg(field));
        return 0;
    }
    const DataSet::Bookmark mark = dataSet->bookmark();
    const bool wasFiltered = dataSet->isFiltered();
    const ControlsDisabled quiet(*dataSet);
    if (count < 0)
        dataSet->setFiltered(false);
    const int records = runLength(dataSet, count);
    const int changed = changeRecords(dataSet, records, [&](int record) {
        QString text = target->displayText();
        if (text != find && !(partial && text.contains(find)))
            return false;
        try {
            dataSet->edit();
            text.replace(text.indexOf(find), find.size(), replace);
            target->setValue(text);
            dataSet->post();
            return true;
        } catch (const DatabaseError &error) {
            refused(record, error.message());
            DBCmd(dataSet, u"cancel"_s, DBErrSilent);
            return false;
        }
    });
    try {
        if (dataSet->isFiltered() != wasFiltered)
            dataSet->setFiltered(wasFiltered);
        if (mark.isValid())
            dataSet->gotoBookmark(mark);
    } catch (const DatabaseError &) {
        // The records are changed; where the cursor ends is secondary.
    }
    return changed;
}
