#include "database/engines/enginefactory.h"

#include "database/engines/connectionstring.h"
#include "database/engines/qtsqlengine.h"
#include "database/engines/sqliteengine.h"


namespace {

// File names from configuration may be written with "\".
QString slashed(QString fileName)
{
    return fileName.replace(u'\\', u'/');
}

bool driverIs(const QString &driver, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *word : words) {
        if (driver.contains(QString::fromUtf16(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString fileOf(const ConnectionString &string)
{
    if (string.isFileName())
        return slashed(string.text().trimmed());
    const QString driver = string.value(u"Driver");
    const QString provider = string.value(u"Provider");
    if (driverIs(driver, {u"Microsoft Access", u"*.mdb"}))
        return slashed(string.value({u"DBQ", u"Data Source", u"Database"}));
    if (driverIs(provider, {u"Jet.OLEDB", u"ACE.OLEDB"}))
        return slashed(string.value({u"Data Source", u"DBQ"}));
    if (driverIs(driver, {u"SQLite"}))
        return slashed(string.value({u"Database", u"Data Source", u"DBQ"}));
    return QString();
}

} // namespace

QString sqliteFileName(const QString &connectionString)
{
    return fileOf(ConnectionString(connectionString));
}

std::unique_ptr<Engine> createEngine(const QString &connectionString, const QString &defaultDatabase,
                                     const QString &user, const QString &password)
{
    const ConnectionString string(connectionString);
    const bool exclusive = string.value(u"Exclusive") == u"1";
    const QString file = fileOf(string);
    if (!file.isEmpty() || string.isFileName()) {
        if (file.isEmpty())
            throw DatabaseError(QStringLiteral("Die Verbindung nennt keine Datenbankdatei."));
        auto engine = std::make_unique<SqliteEngine>(file);
        engine->setExclusive(exclusive);
        return engine;
    }

    QtSqlEngine::Settings settings;
    const QString driver = string.value(u"Driver");
    settings.host = string.value({u"Server", u"Host"});
    bool portOk = false;
    const int port = string.value(u"Port").toInt(&portOk);
    settings.port = portOk ? port : -1;
    settings.database = defaultDatabase.isEmpty() ? string.value({u"Database", u"Initial Catalog"}) : defaultDatabase;
    settings.user = user.isEmpty() ? string.value({u"Uid", u"User", u"User Id", u"UserName"}) : user;
    settings.password = password.isEmpty() ? string.value({u"Pwd", u"Password"}) : password;
    settings.options = string.value(u"Options");
    if (driverIs(driver, {u"MySQL", u"MariaDB"})) {
        settings.driver = QStringLiteral("QMYSQL");
        settings.dialect = EngineDialect::MySql;
        const QString socket = string.value(u"Socket");
        if (!socket.isEmpty())
            settings.options = QStringLiteral("UNIX_SOCKET=") + socket
                + (settings.options.isEmpty() ? QString() : u';' + settings.options);
        // An update that writes what a row already holds still counts as
        // landed; MySQL counts only the rows it changed otherwise.
        settings.options = QStringLiteral("CLIENT_FOUND_ROWS")
            + (settings.options.isEmpty() ? QString() : u';' + settings.options);
    } else if (driverIs(driver, {u"Firebird", u"InterBase"})) {
        settings.driver = QStringLiteral("QIBASE");
        settings.dialect = EngineDialect::Firebird;
    } else if (driverIs(driver, {u"PostgreSQL", u"Postgres"})) {
        settings.driver = QStringLiteral("QPSQL");
        settings.dialect = EngineDialect::PostgreSql;
    } else if (!driver.isEmpty() || string.contains(u"DSN")) {
        settings.driver = QStringLiteral("QODBC");
        settings.dialect = driverIs(driver, {u"SQL Server", u"FreeTDS"}) ? EngineDialect::SqlServer : EngineDialect::Odbc;
        settings.database = connectionString;
    } else {
        throw DatabaseError(QStringLiteral("Die Verbindung \"%1\" nennt weder eine Datenbankdatei noch einen Treiber.")
                                .arg(ConnectionString::masked(connectionString)));
    }
    return std::make_unique<QtSqlEngine>(std::move(settings));
}
