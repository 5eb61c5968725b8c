#include "database/jet/jetmigration.h"

#include "database/adolib/adolib.h"
#include "database/dataset/fieldtype.h"
#include "database/engines/engine.h"
#include "database/jet/jetfile.h"
#include "database/schema/schematext.h"

#include <QDateTime>
#include <QScopeGuard>

#include <cmath>
#include <optional>

namespace {

// Records between two progress reports.
constexpr qint64 ProgressStep = 500;

// The schema word a Jet column is created with.
QString schemaType(const JetColumn &column)
{
    switch (column.kind) {
    case JetKind::Text:
    case JetKind::Guid:
        return QStringLiteral("varchar(%1)").arg(qMax(column.size, 1));
    case JetKind::Memo: return QStringLiteral("memo");
    case JetKind::Integer: return QStringLiteral("integer");
    case JetKind::Currency: return QStringLiteral("currency");
    case JetKind::Float: return QStringLiteral("double");
    case JetKind::DateTime: return QStringLiteral("datetime");
    case JetKind::Boolean: return QStringLiteral("logical");
    case JetKind::Binary: return QStringLiteral("image");
    case JetKind::Unmapped: break;
    }
    return QString();
}

// The class of values a column takes: text, integer, fraction, yes/no, date, binary.
char jetClass(JetKind kind)
{
    switch (kind) {
    case JetKind::Text:
    case JetKind::Memo:
    case JetKind::Guid: return 's';
    case JetKind::Integer: return 'i';
    case JetKind::Currency:
    case JetKind::Float: return 'f';
    case JetKind::Boolean: return 'b';
    case JetKind::DateTime: return 'd';
    case JetKind::Binary: return 'x';
    case JetKind::Unmapped: break;
    }
    return '?';
}

char targetClass(FieldType type)
{
    if (isStringType(type) || isMemoType(type))
        return 's';
    if (type == FieldType::Boolean)
        return 'b';
    if (isIntegerType(type))
        return 'i';
    if (isNumericType(type))
        return 'f';
    if (isDateTimeType(type))
        return 'd';
    if (isBinaryType(type))
        return 'x';
    return '?';
}

bool fits(char from, char to)
{
    return from == to || (from == 'i' && to == 'f');
}

// Names the schema text's field lines could not carry.
bool plainName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(u',') && !name.contains(QStringLiteral("//"))
           && !name.contains(u'[') && !name.contains(u']');
}

} // namespace

struct JetMigration::Plan
{
    struct Target
    {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;   // characters of a text field; 0 for no limit
    };
    QString table;
    bool known = false;     // a table of the schema text
    bool exists = false;    // already in the target database
    QStringList fieldLines; // the Jet definition, for a table made from it
    QList<Target> targets;  // one per Jet column
};

const QString JetMigration::UnfinishedTable = QStringLiteral("velmora_unfinished_migration");

JetMigration::JetMigration(JetFile &source, TADOLib &target)
    : m_source(source), m_target(target)
{
}

QStringList JetMigration::tables(const QStringList &asked) const
{
    const QStringList all = m_source.tableNames();
    for (const QString &name : asked) {
        if (!all.contains(name, Qt::CaseInsensitive))
            throw DatabaseError(QStringLiteral("Die Tabelle \"%1\" gibt es in \"%2\" nicht.").arg(name, m_source.fileName()));
    }
    if (asked.isEmpty())
        return all;
    QStringList chosen;
    for (const QString &name : all) {
        if (asked.contains(name, Qt::CaseInsensitive))
            chosen.append(name);
    }
    return chosen;
}

JetMigration::Plan JetMigration::plan(const JetTable &source)
{
    Engine *engine = m_target.ADOCon ? m_target.ADOCon->engine() : nullptr;
    if (!engine)
        throw DatabaseError(QStringLiteral("Keine Zieldatenbank geöffnet."));
    const auto refuse = [&](const QString &what) {
        return DatabaseError(QStringLiteral("Tabelle \"%1\": %2 Nichts übernommen.").arg(source.name(), what));
    };
    Plan plan;
    plan.table = source.name();
    const QStringList schemaTables = SchemaText::section(m_target.DBCom, QStringLiteral("Tables"));
    for (const QString &line : schemaTables) {
        if (line.trimmed().compare(plan.table, Qt::CaseInsensitive) == 0) {
            plan.known = true;
            plan.table = line.trimmed();
        }
    }
    plan.exists = engine->hasTable(plan.table);
    if (!plan.known && plan.exists)
        throw refuse(QStringLiteral("Die Tabelle gibt es in der Zieldatenbank schon."));
    if (!plan.known && !plainName(plan.table))
        throw refuse(QStringLiteral("Der Name kann nicht als Tabellenname übernommen werden."));

    QList<Plan::Target> known;
    if (plan.exists) {
        const QList<ColumnInfo> columns = engine->columns(plan.table);
        for (const ColumnInfo &info : columns) {
            const QString declaration = info.declaredType + (info.size > 0 ? QStringLiteral("(%1)").arg(info.size) : QString());
            const FieldType type = fieldTypeFromDeclaration(declaration);
            known.append({info.name, type, isStringType(type) ? qMax(info.size, 0) : 0});
        }
    } else if (plan.known) {
        const QStringList lines = SchemaText::section(m_target.DBCom, plan.table);
        for (const QString &line : lines) {
            SchemaText::FieldLine field;
            if (!SchemaText::parseFieldLine(line, field))
                continue;
            const QString declaration = field.type + (field.size.isEmpty() ? QString() : u'(' + field.size + u')');
            const FieldType type = fieldTypeFromDeclaration(declaration);
            known.append({field.name, type, isStringType(type) ? field.size.toInt() : 0});
        }
    }

    for (const JetColumn &column : source.columns()) {
        const auto field = [&](const QString &why) {
            return refuse(QStringLiteral("Das Feld \"%1\" (%2) %3.").arg(column.name, column.typeName, why));
        };
        if (column.kind == JetKind::Unmapped)
            throw field(QStringLiteral("hat einen Typ, den das Programm nicht übernehmen kann"));
        if (!plan.known) {
            if (!plainName(column.name))
                throw field(QStringLiteral("hat einen Namen, der nicht als Feldname übernommen werden kann"));
            plan.fieldLines.append(column.name + u',' + schemaType(column));
            const FieldType type = fieldTypeFromDeclaration(schemaType(column));
            plan.targets.append({column.name, type, column.kind == JetKind::Memo ? 0 : column.size});
            continue;
        }
        const auto match = std::find_if(known.cbegin(), known.cend(), [&](const Plan::Target &target) {
            return target.name.compare(column.name, Qt::CaseInsensitive) == 0;
        });
        if (match == known.cend())
            throw field(QStringLiteral("gibt es in der Zieltabelle nicht"));
        if (!fits(jetClass(column.kind), targetClass(match->type)))
            throw field(QStringLiteral("passt nicht zum Typ %1 des Zielfeldes").arg(fieldTypeName(match->type)));
        plan.targets.append(*match);
    }
    return plan;
}

void JetMigration::check(const QStringList &tables)
{
    for (const QString &table : tables)
        plan(*m_source.table(table));
}

void JetMigration::checkRecord(const Plan &plan, const QVariantList &row, qint64 record)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QVariant &value = row.at(i);
        const auto &target = plan.targets.at(i);
        const auto refuse = [&](const QString &why) {
            return DatabaseError(QStringLiteral("Tabelle \"%1\", Datensatz %2, Feld \"%3\": %4 Nichts übernommen.")
                                     .arg(plan.table)
                                     .arg(record)
                                     .arg(target.name, why));
        };
        if (value.isNull())
            continue;
        if (target.size > 0 && value.typeId() == QMetaType::QString && value.toString().size() > target.size)
            throw refuse(QStringLiteral("Der Text ist länger als die %1 Zeichen des Zielfeldes.").arg(target.size));
        if (isIntegerType(target.type) && value.typeId() == QMetaType::LongLong) {
            const IntegerRange range = integerRange(target.type);
            if (value.toLongLong() < range.minimum || value.toLongLong() > range.maximum)
                throw refuse(QStringLiteral("Die Zahl %1 passt nicht in das Zielfeld.").arg(value.toLongLong()));
        }
        if ((target.type == FieldType::Currency || target.type == FieldType::BCD) && value.typeId() == QMetaType::Double
            && std::nearbyint(value.toDouble() * 10000.0) / 10000.0 != value.toDouble())
            throw refuse(QStringLiteral("Die Zahl hat mehr als vier Nachkommastellen."));
        if (target.type == FieldType::Date && value.toDateTime().time() != QTime(0, 0))
            throw refuse(QStringLiteral("Das Zielfeld nimmt nur ein Datum ohne Uhrzeit auf."));
    }
}

JetTableCopy JetMigration::copy(const QString &table, const JetProgress &progress)
{
    const std::unique_ptr<JetTable> source = m_source.table(table);
    const Plan plan = this->plan(*source);
    Engine *engine = m_target.ADOCon->engine();

    const bool server = engine->dialect() != EngineDialect::Sqlite;
    bool created = false;
    if (!plan.exists) {
        // Noted before it is made: a run killed after the CREATE leaves the name.
        if (m_noteMade)
            engine->exec(QStringLiteral("insert into %1 (TableName) values (?)").arg(UnfinishedTable), {plan.table});
        if (plan.known) {
            m_target.CreateAllTables(plan.table);
        } else {
            QString statement = m_target.getCreateTable(engine->quoteName(plan.table), plan.fieldLines);
            m_target.ADOExec(statement, QString());
        }
        created = true;
    }
    // A server commits a CREATE at once: the table made here goes again
    // when its records do not all arrive.
    const auto dropCreated = [&] {
        if (!created)
            return;
        try {
            engine->exec(QStringLiteral("drop table ") + engine->quoteName(plan.table));
        } catch (const DatabaseError &) {
            // The copy's error is the one to report.
        }
    };

    JetTableCopy result;
    result.table = plan.table;
    try {
        QStringList names;
        QStringList marks;
        for (const auto &target : plan.targets) {
            names.append(engine->quoteName(target.name));
            marks.append(QStringLiteral("?"));
        }
        // Inside copyAll's transaction on SQLite, the table is part of it.
        std::optional<Transaction> transaction;
        if (!engine->inTransaction())
            transaction.emplace(*engine);
        const std::unique_ptr<Statement> insert =
            engine->prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(engine->quoteName(plan.table), names.join(u','), marks.join(u',')));
        const qint64 total = source->rowCount();
        const auto stopped = [&] {
            return progress && !progress(plan.table, result.read, total);
        };
        const auto stop = [&] {
            return DatabaseError(QStringLiteral("Abgebrochen; die Tabelle \"%1\" wurde nicht übernommen.").arg(plan.table));
        };
        if (stopped())
            throw stop();
        // A server table that keeps no transactions (MyISAM) and had records
        // before would keep what arrived before a refusal: read it once first.
        if (plan.exists && server) {
            const std::unique_ptr<JetTable> dry = m_source.table(table);
            for (qint64 record = 1; dry->next(); ++record)
                checkRecord(plan, dry->row(), record);
        }
        QVariantList params;
        while (source->next()) {
            ++result.read;
            params = source->row();
            checkRecord(plan, params, result.read);
            // -1: the database does not say; the transaction still holds the record.
            result.written += insert->exec(params) != 0 ? 1 : 0;
            if (result.read % ProgressStep == 0 && stopped())
                throw stop();
        }
        // libmdb ends a table quietly at a page it cannot read.
        if (result.read != total)
            throw DatabaseError(QStringLiteral("Tabelle \"%1\": nur %2 von %3 Datensätzen sind lesbar; die Datei ist beschädigt. "
                                               "Nichts übernommen.")
                                    .arg(plan.table)
                                    .arg(result.read)
                                    .arg(total));
        if (result.written != result.read)
            throw DatabaseError(QStringLiteral("Tabelle \"%1\": von %2 gelesenen Datensätzen kamen nur %3 an. Nichts übernommen.")
                                    .arg(plan.table)
                                    .arg(result.read)
                                    .arg(result.written));
        if (stopped())
            throw stop();
        if (transaction)
            transaction->commit();
    } catch (...) {
        dropCreated();
        throw;
    }
    return result;
}

void JetMigration::dropUnfinished()
{
    Engine *engine = m_target.ADOCon->engine();
    // Plain statements with a check first: not every server knows "if exists".
    if (!engine->hasTable(UnfinishedTable)) {
        engine->exec(QStringLiteral("create table %1 (TableName varchar(200))").arg(UnfinishedTable));
        return;
    }
    QStringList left;
    const auto names = engine->query(QStringLiteral("select TableName from %1").arg(UnfinishedTable));
    while (names->next())
        left.append(names->value(0).toString());
    for (const QString &table : left) {
        if (engine->hasTable(table))
            engine->exec(QStringLiteral("drop table ") + engine->quoteName(table));
    }
    engine->exec(QStringLiteral("delete from %1").arg(UnfinishedTable));
}

QList<JetTableCopy> JetMigration::copyAll(const QStringList &tables, const JetProgress &progress)
{
    Engine *engine = m_target.ADOCon ? m_target.ADOCon->engine() : nullptr;
    if (!engine)
        throw DatabaseError(QStringLiteral("Keine Zieldatenbank geöffnet."));
    QList<JetTableCopy> copies;
    if (engine->dialect() == EngineDialect::Sqlite) {
        check(tables);
        Transaction transaction(*engine);
        for (const QString &table : tables)
            copies.append(copy(table, progress));
        transaction.commit();
        return copies;
    }
    dropUnfinished();
    check(tables);
    m_noteMade = true;
    const auto noMore = qScopeGuard([this] { m_noteMade = false; });
    for (const QString &table : tables)
        copies.append(copy(table, progress));
    engine->exec(QStringLiteral("drop table %1").arg(UnfinishedTable));
    return copies;
}
