#include "database/adolib/adolib.h"

#include "database/dataset/sqlquery.h"

#include "database/engines/enginefactory.h"
#include "database/engines/sqliteengine.h"
#include "database/schema/schematext.h"
#include "foundation/folders.h"
#include "foundation/interaction.h"
#include "foundation/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct MapEntry
{
    const char16_t *key;
    const char16_t *value;
};

// The entries each dialect adds to the engine map. PostgreSQL speaks the
// "SQL" dialect but knows neither "image" nor "datetime".
QList<MapEntry> dialectEntries(const QString &dialect, bool postgreSql)
{
    if (dialect == u"SQL" && postgreSql)
        return {{u"memo", u"text"}, {u"blob", u"bytea"}, {u"image", u"bytea"}, {u"double", u"double precision"},
                {u"float", u"double precision"}, {u"datetime", u"timestamp"}, {u"logical", u"boolean"},
                {u"currency", u"numeric(19,4)"}, {u"autoinc", u"serial"}, {u"FieldStart", u"\""},
                {u"FieldEnd", u"\""}, {u"QuoteTables", u"1"}};
    if (dialect == u"Acc")
        return {{u"autoinc", u"autoincrement"}, {u"blob", u"image"}, {u"float", u"double"},
                {u"FieldStart", u"["}, {u"FieldEnd", u"]"}};
    if (dialect == u"SQL")
        return {{u"memo", u"text"}, {u"blob", u"image"}, {u"double", u"float"}, {u"date", u"datetime"},
                {u"FieldStart", u"\""}, {u"FieldEnd", u"\""}};
    if (dialect == u"FBD")
        return {{u"memo", u"varchar(32000)"}, {u"blob", u"image"}, {u"double", u"float"},
                {u"datetime", u"timestamp"}, {u"FieldStart", u"\""}, {u"FieldEnd", u"\""}};
    if (dialect == u"MySQL")
        // MySQL knows no "currency"; decimal(19,4) holds what Access's currency holds.
        // utf8mb4 holds every character; a memo of 64 KB would then end at
        // 16,000 of them, so memos are mediumtext.
        return {{u"autoinc", u"int(11) auto_increment"}, {u"image", u"blob"}, {u"logical", u"tinyint(1)"},
                {u"memo", u"mediumtext"}, {u"currency", u"decimal(19,4)"}, {u"FieldStart", u"`"}, {u"FieldEnd", u"`"},
                {u"CreateOpt", u"ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci"}};
    return {};
}

QString itemsToText(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + u',';
    return text;
}

} // namespace

TADOLib::TADOLib()
    : ADOQuery(std::make_unique<SqlQuery>())
{
}

TADOLib::~TADOLib() = default;

QString TADOLib::CompleteConnectionString(const QString &conStr, bool exclusive)
{
    QString completed = conStr;
    if (!conStr.contains(u';') && QFileInfo(conStr).fileName().endsWith(QStringLiteral(".mdb")))
        completed = QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb); DBQ=") + conStr + u';';
    if (exclusive)
        completed += QStringLiteral("Exclusive=1;");
    return completed;
}

QString TADOLib::DetectDialect(const QString &connectionString)
{
    QString dialect = QStringLiteral("SQL");
    const struct
    {
        const char16_t *marker;
        const char16_t *dialect;
    } rules[] = {{u"MySQL", u"MySQL"},  {u"MariaDB", u"MySQL"}, {u"Microsoft Access", u"Acc"}, {u"*.mdb", u"Acc"},
                 {u"Firebird", u"FBD"}, {u"InterBase", u"FBD"}};
    for (const auto &rule : rules) {
        if (connectionString.contains(QStringView(rule.marker)))
            dialect = QString::fromUtf16(rule.dialect);
    }
    return dialect;
}

bool TADOLib::ADOOpen(Connection *ADO, const QString &conStr, const QString &DB, const QString &Usr,
                      const QString &Pw)
{
    if (!conStr.isEmpty()) {
        ADO->close();
        ConStr = CompleteConnectionString(conStr, Exclusive);
        ADO->setConnectionString(ConStr);
        ADO->setDefaultDatabase(DB);
        ADO->open(Usr, Pw);
    }
    const bool connected = ADO->connected();
    if (ADOCon != ADO || !m_closedLink) {
        // A handle, not the old sender: the previous connection may be gone.
        QObject::disconnect(m_closedLink);
        // The query lets go of the engine before the connection drops it.
        m_closedLink = QObject::connect(ADO, &Connection::closed, ADOQuery.get(), [query = ADOQuery.get()] {
            query->close();
            query->setEngine(nullptr);
        });
    }
    ADOCon = ADO;
    ADOQuery->close();
    ADOQuery->setEngine(ADO->engine());
    if (conStr.isEmpty())
        ConStr = ADO->connectionString();
    SQLDialect = DetectDialect(ConStr);
    CreaEngMap(QStringLiteral("*"));
    return connected;
}

QString TADOLib::engMapValue(const QString &key) const
{
    for (const QString &line : EngMap) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && QStringView(line).left(equals).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QString();
}

void TADOLib::setEngMapValue(const QString &key, const QString &value)
{
    for (qsizetype i = 0; i < EngMap.size(); ++i) {
        const qsizetype equals = EngMap.at(i).indexOf(u'=');
        if (equals >= 0 && QStringView(EngMap.at(i)).left(equals).compare(key, Qt::CaseInsensitive) == 0) {
            if (value.isEmpty())
                EngMap.removeAt(i);
            else
                EngMap[i] = key + u'=' + value;
            return;
        }
    }
    if (!value.isEmpty())
        EngMap.append(key + u'=' + value);
}

void TADOLib::CreaEngMap(const QString &eng)
{
    const QString dialect = eng == u"*" ? SQLDialect : eng;
    if (dialect.isEmpty() || engMapValue(QStringLiteral("Engine")) != dialect)
        EngMap.clear();
    SQLDialect = dialect;
    setEngMapValue(QStringLiteral("Engine"), dialect);
    const bool postgreSql = ADOCon && ADOCon->engine() && ADOCon->engine()->dialect() == EngineDialect::PostgreSql;
    const QList<MapEntry> entries = dialectEntries(dialect, postgreSql);
    for (const MapEntry &entry : entries)
        setEngMapValue(QString::fromUtf16(entry.key), QString::fromUtf16(entry.value));
    FieldStart = engMapValue(QStringLiteral("FieldStart"));
    FieldEnd = engMapValue(QStringLiteral("FieldEnd"));
}

QString TADOLib::quoted(const QString &name) const
{
    return FieldStart + name + FieldEnd;
}

QString TADOLib::getCreateTable(const QString &tab, const QStringList &fl) const
{
    // PostgreSQL folds an unquoted name to lower case, where every later
    // statement names the table quoted, as the schema spells it.
    const bool quoteTable = engMapValue(QStringLiteral("QuoteTables")) == u"1" && !tab.startsWith(FieldStart);
    QString sql = QStringLiteral("create table ") + (quoteTable ? quoted(tab) : tab) + QStringLiteral(" (");
    bool first = true;
    for (const QString &line : fl) {
        SchemaText::FieldLine field;
        if (!SchemaText::parseFieldLine(line, field))
            continue;
        if (!first)
            sql += u',';
        first = false;
        const QString mapped = engMapValue(field.type);
        sql += QStringLiteral("\r\n ") + quoted(field.name) + u' ' + (mapped.isEmpty() ? field.type : mapped);
        if (!field.size.isEmpty())
            sql += u'(' + field.size + u')';
        if (!field.options.isEmpty())
            sql += u' ' + field.options;
    }
    sql += QStringLiteral("\r\n)");
    const QString createOpt = engMapValue(QStringLiteral("CreateOpt"));
    if (!createOpt.isEmpty())
        sql += u' ' + createOpt;
    if (!FieldStart.isEmpty())
        sql.replace(u'[', FieldStart);
    if (!FieldEnd.isEmpty())
        sql.replace(u']', FieldEnd);
    return sql;
}

QString TADOLib::getCreateIndex(const QString &tab, const QString &idx) const
{
    const SchemaText::IndexLine index = SchemaText::parseIndexLine(idx);
    const QString &kind = index.kind;
    if (index.name.isEmpty() || tab.isEmpty() || index.fields.isEmpty()
        || (kind != u"p" && kind != u"i" && kind != u"u"))
        return QString();

    QStringList items;
    for (const QString &field : index.fields) {
        const qsizetype blank = field.indexOf(u' ');
        items.append(blank < 0 ? quoted(field) : quoted(field.left(blank)) + field.mid(blank));
    }
    const QString table = quoted(tab);
    const QString fields = u'(' + items.join(u',') + u')';
    const QString &name = index.name;

    const QString createIndex = QStringLiteral("create index ") + name + QStringLiteral(" on ") + table + u' ' + fields;
    const QString createUnique =
        QStringLiteral("create unique index ") + name + QStringLiteral(" on ") + table + u' ' + fields;
    if (SQLDialect == u"Acc") {
        if (kind == u"p")
            return createIndex + QStringLiteral(" with primary");
        return kind == u"i" ? createIndex : createUnique;
    }
    if (SQLDialect.isEmpty() || SQLDialect == u"SQL" || SQLDialect == u"FBD") {
        if (kind == u"p")
            return QStringLiteral("alter table ") + table + QStringLiteral(" add constraint ") + name
                + QStringLiteral(" primary key ") + fields;
        return kind == u"i" ? createIndex : createUnique;
    }
    if (SQLDialect == u"MySQL") {
        const QString alter = QStringLiteral("alter table ") + table;
        if (kind == u"p")
            return alter + QStringLiteral(" add primary key ") + name + u' ' + fields;
        if (kind == u"i")
            return alter + QStringLiteral(" add index ") + name + u' ' + fields;
        return alter + QStringLiteral(" add unique index ") + name + u' ' + fields;
    }
    return QString();
}

QStringList TADOLib::getCreateStatements(const QString &tab)
{
    sTemp = SchemaText::section(DBCom, tab);
    QStringList statements{getCreateTable(tab, sTemp)};
    sTemp = SchemaText::section(DBCom, QStringLiteral("idx_") + tab);
    for (const QString &line : std::as_const(sTemp)) {
        const QString statement = getCreateIndex(tab, line);
        if (!statement.isEmpty())
            statements.append(statement);
    }
    return statements;
}

void TADOLib::CreateAllTables(const QString &Tabs)
{
    Engine *engine = ADOCon ? ADOCon->engine() : nullptr;
    if (!engine)
        throw DatabaseError(QStringLiteral("Die Tabellen können nicht angelegt werden: keine Datenbank geöffnet."));
    const QStringList existing = engine->tableNames();
    // A list given as lines is read like one given with commas.
    static const QRegularExpression separators(QStringLiteral("[,\r\n]"));
    const QStringList work =
        Tabs.isEmpty() ? SchemaText::section(DBCom, QStringLiteral("Tables")) : Tabs.split(separators);
    for (const QString &line : work) {
        const QString name = line.trimmed();
        if (name.isEmpty() || existing.contains(name, Qt::CaseInsensitive))
            continue;
        const QStringList statements = getCreateStatements(name);
        ADOExec(statements.first(), QString());
        // A table without its keys would never be completed later, since
        // existing tables are left alone: it goes again when an index fails.
        try {
            for (qsizetype i = 1; i < statements.size(); ++i)
                ADOExec(statements.at(i), QString());
        } catch (const DatabaseError &) {
            try {
                engine->exec(QStringLiteral("drop table ") + engine->quoteName(name));
            } catch (const DatabaseError &) {
                // The index error is the one to report.
            }
            throw;
        }
    }
}

QString TADOLib::getSql(const QString &sql) const
{
    QString result = sql;
    for (const QString &entry : SqlChg) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals > 0)
            result.replace(entry.left(equals), entry.mid(equals + 1), Qt::CaseSensitive);
    }
    return result;
}

QString TADOLib::prepared(const QString &sql, const QString &Eng) const
{
    const QString dialect = Eng == u"*" ? SQLDialect : Eng;
    return dialect.isEmpty() ? sql : getSql(sql);
}

void TADOLib::logStatement(const QString &sql) const
{
    if (Log == 1) {
        interaction().message(sql, Interaction::DialogType::Information, Interaction::Ok);
    } else if (Log == 2) {
        const TextFormat format{WriteEncoding(), false, LineEnd::CrLf};
        WriteTextFile(EncodeText(sql + QStringLiteral("\r\n"), format), ExpandPath(QStringLiteral("log.txt")), true);
    }
}

int TADOLib::ADOExec(Connection *ADO, const QString &sql, const QString &Eng, const QVariantList &params)
{
    if (sql.trimmed().isEmpty())
        return 0;
    if (!ADO || !ADO->connected())
        return -1;
    QString statement = sql;
    if (!sql.contains(u' ')) {
        sTemp = SchemaText::section(DBCom, sql);
        statement = sTemp.join(u'\n').trimmed();
        if (statement.isEmpty())
            return 0;
    }
    statement = prepared(statement, Eng);
    logStatement(statement);
    return int(ADO->engine()->exec(statement, params));
}

int TADOLib::ADOExec(const QString &sql, const QString &Eng)
{
    if (sql.trimmed().isEmpty())
        return 0;
    return ADOCon ? ADOExec(ADOCon, sql, Eng) : -1;
}

int TADOLib::ADOExec(const QStringList &sql, const QString &Eng)
{
    int sum = 0;
    for (const QString &line : sql)
        sum += ADOExec(line, Eng);
    return sum;
}

int TADOLib::ExecUserSQL(const QString &sql)
{
    if (sql.trimmed().isEmpty())
        return 0;
    if (!ADOCon || !ADOCon->connected())
        return -1;
    logStatement(sql);
    return int(ADOCon->engine()->exec(sql));
}

bool TADOLib::QueryOpen(SqlQuery *query, const QString &sql, const QString &Eng, const QVariantList &params)
{
    query->close();
    const QString statement = prepared(sql, Eng);
    logStatement(statement);
    query->setSql(statement, params);
    query->open();
    return query->isActive();
}

bool TADOLib::QueryOpen(const QString &sql, const QString &Eng, const QVariantList &params)
{
    ADOQuery->close();
    ADOQuery->setEngine(ADOCon ? ADOCon->engine() : nullptr);
    return QueryOpen(ADOQuery.get(), sql, Eng, params);
}

qint64 TADOLib::firstInteger(const QString &sql)
{
    Engine *engine = ADOCon ? ADOCon->engine() : nullptr;
    if (!engine)
        throw DatabaseError(QStringLiteral("Keine Datenbank geöffnet."));
    // The module's query serves these questions, so it is closed after them.
    ADOQuery->close();
    const std::unique_ptr<Cursor> cursor = engine->query(sql);
    return cursor->next() ? cursor->value(0).toLongLong() : 0;
}

int TADOLib::getMaxId(const QString &Tab, const QString &Field, int inc)
{
    return int(firstInteger(QStringLiteral("select max(") + quoted(Field) + QStringLiteral(") as Idx from ")
                            + quoted(Tab)))
        + inc;
}

int TADOLib::getRecCt(const QString &Tab)
{
    return int(firstInteger(QStringLiteral("select count(*) as Ct from ") + quoted(Tab)));
}

QString TADOLib::GetTableNames()
{
    Engine *engine = ADOCon ? ADOCon->engine() : nullptr;
    return engine ? itemsToText(engine->tableNames()) : QString();
}

QString TADOLib::GetFieldNames(const QString &Tab)
{
    Engine *engine = ADOCon ? ADOCon->engine() : nullptr;
    if (!engine)
        return QString();
    QStringList names;
    const QList<ColumnInfo> columns = engine->columns(Tab);
    for (const ColumnInfo &column : columns)
        names.append(column.name);
    return itemsToText(names);
}

bool EnsureFolder(const QString &path, int mode)
{
    if (QFileInfo(path).isDir())
        return true;
    if (mode == 0)
        return false;
    if (mode == 2
        && interaction().message(QStringLiteral("Ordner neu erstellen (") + path + QStringLiteral(")?"),
                                 Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No)
            != Interaction::Yes)
        return false;
    if (QDir().mkpath(path))
        return true;
    interaction().message(QStringLiteral("Der Ordner (") + path + QStringLiteral(") kann nicht erstellt werden!"),
                          Interaction::DialogType::Error, Interaction::Ok);
    return false;
}

bool CreateJetDatabase(const QString &file, const QString &password)
{
    if (!password.isEmpty())
        throw DatabaseError(QStringLiteral("Die Datenbank \"%1\" kann nicht mit Kennwort angelegt werden: "
                                           "SQLite-Datenbanken haben kein Kennwort.")
                                .arg(file));
    if (QFileInfo::exists(file))
        throw DatabaseError(QStringLiteral("Die Datenbank \"%1\" gibt es bereits.").arg(file));
    SqliteEngine engine(file, SqliteEngine::OpenMode::CreateFile);
    engine.open();
    // Writes the header now, so the new file is a database from the start.
    engine.exec(QStringLiteral("vacuum"));
    engine.close();
    return true;
}
