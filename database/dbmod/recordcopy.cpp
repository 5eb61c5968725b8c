#include "database/dbmod/recordcopy.h"

#include "database/dataset/memtable.h"
#include "database/dbmod/bulkwrite.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/fieldvalues.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// One entry of a copy mapping.
struct Mapping
{
    QString sourceName;
    QString targetName;
    QString constant;   // stored instead of the source value when not empty
};

Mapping parseMapping(const QString &entry)
{
    Mapping mapping;
    const qsizetype equals = entry.indexOf(u'=');
    const QString names = equals < 0 ? entry : entry.left(equals);
    if (equals >= 0)
        mapping.constant = entry.mid(equals + 1);
    const qsizetype arrow = names.indexOf("->"_L1);
    mapping.sourceName = (arrow < 0 ? names : names.left(arrow)).trimmed();
    mapping.targetName = (arrow < 0 ? names : names.mid(arrow + 2)).trimmed();
    return mapping;
}

QList<Mapping> mappings(DataSet *source, const QString &fields)
{
    QStringList entries;
    ExpandFieldList(source, entries, fields);
    QList<Mapping> result;
    for (const QString &entry : std::as_const(entries))
        result.append(parseMapping(entry));
    return result;
}

bool writable(const Field *field)
{
    return field && !field->isReadOnly() && field->type() != FieldType::AutoInc;
}

bool sameValue(const QVariant &left, const QVariant &right)
{
    const bool leftNull = left.isNull() || !left.isValid();
    const bool rightNull = right.isNull() || !right.isValid();
    if (leftNull || rightNull)
        return leftNull == rightNull;
    return left == right;
}

// The field list resolved once for a run of records.
struct ResolvedMapping
{
    const Field *source;
    Field *target;
    QString constant;
    QString letter;   // the target's type letter, for the constant
};

QList<ResolvedMapping> resolve(DataSet *source, DataSet *target, const QString &fields)
{
    QList<ResolvedMapping> result;
    for (const Mapping &mapping : mappings(source, fields)) {
        Field *targetField = target->findField(mapping.targetName);
        if (!writable(targetField))
            continue;
        result.append({source->findField(mapping.sourceName), targetField, mapping.constant,
                       FieldTypeLetter(target, QString::number(targetField->index()))});
    }
    return result;
}

bool isEditing(const DataSet *dataSet)
{
    return dataSet->state() == DataSet::State::Edit || dataSet->state() == DataSet::State::Insert;
}

void locateByKeys(DataSet *source, DataSet *target, const QStringList &keys)
{
    QVariantList values;
    for (const QString &key : keys) {
        const Field *field = source->findField(key);
        values.append(field ? field->value() : QVariant());
    }
    if (target->locate(keys.join(u';'), values))
        target->edit();
}

// Stores the mapped values into values, the target record's values in
// field order; returns which fields took a value. A field that does not take
// its value stays as it was; a constant is stored as PutFieldValue stores it.
QVector<bool> mapValues(const QList<ResolvedMapping> &fields, QVector<QVariant> &values)
{
    QVector<bool> taken(values.size(), false);
    for (const ResolvedMapping &mapping : fields) {
        const int index = mapping.target->index();
        try {
            QVariant value;
            if (!mapping.constant.isEmpty()) {
                if (!TakesText(mapping.letter))
                    continue;
                value = TextFieldValue(mapping.letter.at(0), mapping.constant);
            } else {
                value = mapping.source ? mapping.source->value() : QVariant();
                if (sameValue(values.at(index), value))
                    continue;
            }
            // Between fields of one type a value goes as it is, so that one its
            // type cannot hold, as another program stored it, is not lost.
            const bool keep = mapping.constant.isEmpty() && mapping.source
                              && mapping.source->type() == mapping.target->type();
            values[index] = keep ? value : mapping.target->convert(value);
            taken[index] = true;
        } catch (const DatabaseError &) {
            // A field that does not take the value stays as it was.
        }
    }
    return taken;
}

void copyValues(const QList<ResolvedMapping> &fields, DataSet *target)
{
    QVector<QVariant> values(target->fieldCount());
    for (int i = 0; i < values.size(); ++i)
        values[i] = target->field(i)->value();
    const QVector<bool> taken = mapValues(fields, values);
    for (int i = 0; i < values.size(); ++i) {
        if (taken.at(i))
            target->field(i)->setValue(values.at(i));
    }
}

// Appends a record with the mapped values without reading it back; a
// record that takes no value is not written. Returns whether one was.
bool appendMapped(const QList<ResolvedMapping> &fields, DataSet *target)
{
    QVector<QVariant> values = target->newRecordValues();
    if (!mapValues(fields, values).contains(true))
        return false;
    try {
        target->addRecord(values, true);
        return true;
    } catch (const DatabaseError &error) {
        DBErrorList().append(error.message());
        return false;
    }
}

// Copies the current source record into the target record of the same key
// (keys given) or a new one, posting it unless post is false. Errors go to
// DBErrorList. Returns whether a record was posted.
bool copyOne(DataSet *source, DataSet *target, const QList<ResolvedMapping> &resolved, const QStringList &keyNames,
             bool post)
{
    bool posted = false;
    try {
        if (!keyNames.isEmpty()) {
            try {
                locateByKeys(source, target, keyNames.mid(0, 2));
            } catch (const DatabaseError &) {
                // Not found is as good as an error here: the record is appended.
            }
        }
        if (!isEditing(target))
            target->append();
        copyValues(resolved, target);
        if (!target->isModified()) {
            DBCmd(target, u"cancel"_s, DBErrSilent);
        } else if (post) {
            posted = DBCmd(target, u"post"_s, DBErrSilent);
            if (!posted)
                DBCmd(target, u"cancel"_s, DBErrSilent);
        }
    } catch (const DatabaseError &error) {
        LastDBError() = error.message();
    }
    if (!LastDBError().isEmpty()) {
        DBErrorList().append(LastDBError());
        LastDBError().clear();
        DBCmd(target, u"cancel"_s, DBErrSilent);
    }
    return posted;
}

} // namespace

int DBCopyRecs(DataSet *source, DataSet *target, const QString &fields, int count, const QString &keys)
{
    LastDBError().clear();
    if (!source || !target || !source->isActive() || !target->isActive())
        return 0;
    const DataSet::Bookmark mark = source->bookmark();
    const ControlsDisabled quietSource(*source);
    const ControlsDisabled quietTarget(*target);
    DBCheckPost(target, true, false);

    const QList<ResolvedMapping> resolved = resolve(source, target, fields);
    const QStringList keyNames = keys.split(QRegularExpression(u"[,;]"_s), Qt::SkipEmptyParts);
    int records = count;
    if (count == -1) {
        records = 1;
    } else if (count == 0) {
        source->first();
        records = source->recordCount();
    }

    BulkWrite bulk(target);
    int posted = 0;
    for (int n = 0; n < records && !source->isEmpty(); ++n) {
        LastDBError().clear();
        // Plain appends of many records go straight to the storage.
        const bool stored = keyNames.isEmpty() && count != -1 ? appendMapped(resolved, target)
                                                                : copyOne(source, target, resolved, keyNames, count != -1);
        if (stored) {
            ++posted;
            bulk.written();
        }
        if (records > 1) {
            source->next();
            if (source->eof())
                break;
        }
    }
    bulk.finish();
    if (mark.isValid())
        source->gotoBookmark(mark);
    return posted;
}

int DBCopyRec(DataSet *source, DataSet *target, const QString &fields)
{
    if (!source || !target || !source->isActive() || !target->isActive())
        return 0;
    const QList<Mapping> entries = mappings(source, fields);
    QVariantList values;
    for (const Mapping &mapping : entries) {
        const Field *field = source->findField(mapping.sourceName);
        values.append(field ? field->value() : QVariant());
    }
    QHash<QString, QString> constants;
    for (const Mapping &mapping : entries) {
        if (!mapping.constant.isEmpty())
            constants.insert(mapping.targetName.toLower(), mapping.constant);
    }

    if (NewRecMode().startsWith(u'i', Qt::CaseInsensitive))
        DBAddRec(target);
    else
        target->append();

    int stored = 0;
    for (int i = 0; i < entries.size(); ++i) {
        Field *field = target->findField(entries.at(i).targetName);
        if (!writable(field))
            continue;
        try {
            const QString constant = constants.value(entries.at(i).targetName.toLower());
            if (!constant.isEmpty())
                PutFieldValue(target, QString::number(field->index()), constant);
            else
                field->setValue(values.at(i));
            ++stored;
        } catch (const DatabaseError &) {
            // A field that does not take the value stays empty.
        }
    }
    return stored;
}

int DBDuplicateRec(DataSet *dataSet, const QString &fields)
{
    return DBCopyRec(dataSet, dataSet, fields);
}

int DBCopyFieldDefs(DataSet *source, MemTable &target)
{
    try {
        target.close();
        target.clearFieldDefs();
        if (!source)
            return 0;
        if (auto *memory = qobject_cast<MemTable *>(source)) {
            for (const MemTable::FieldDef &def : memory->fieldDefs())
                target.addFieldDef(def);
            return 1;
        }
        int added = 0;
        for (int i = 0; i < source->fieldCount(); ++i) {
            const Field *field = source->field(i);
            MemTable::FieldDef def;
            def.name = field->name();
            def.type = field->type() == FieldType::AutoInc ? FieldType::Integer : field->type();
            def.size = field->size();
            def.precision = field->precision();
            target.addFieldDef(def);
            ++added;
        }
        return added;
    } catch (const DatabaseError &) {
        return 0;
    }
}
