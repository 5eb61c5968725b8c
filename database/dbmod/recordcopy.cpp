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
    QString targetSpec;
    QString constant;
};

QList<ResolvedMapping> resolve(DataSet *source, DataSet *target, const QString &fields)
{
    QList<ResolvedMapping> result;
    for (const Mapping &mapping : mappings(source, fields)) {
        Field *targetField = target->findField(mapping.targetName);
        if (!writable(targetField))
            continue;
        result.append({source->findField(mapping.sourceName), targetField, QString::number(targetField->index()),
                       mapping.constant});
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

void copyValues(const QList<ResolvedMapping> &fields, DataSet *target)
{
    for (const ResolvedMapping &mapping : fields) {
        try {
            if (!mapping.constant.isEmpty()) {
                PutFieldValue(target, mapping.targetSpec, mapping.constant);
                continue;
            }
            const QVariant value = mapping.source ? mapping.source->value() : QVariant();
            if (!sameValue(mapping.target->value(), value))
                mapping.target->setValue(value);
        } catch (const DatabaseError &) {
            // A field that does not take the value stays as it was.
        }
    }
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
            } else if (count != -1) {
                if (DBCmd(target, u"post"_s, DBErrSilent)) {
                    ++posted;
                    bulk.written();
                } else {
                    DBCmd(target, u"cancel"_s, DBErrSilent);
                }
            }
        } catch (const DatabaseError &error) {
            LastDBError() = error.message();
        }
        if (!LastDBError().isEmpty()) {
            DBErrorList().append(LastDBError());
            LastDBError().clear();
            DBCmd(target, u"cancel"_s, DBErrSilent);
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
