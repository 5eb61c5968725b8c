// "velmora-db import" of the generated addresses into MariaDB and into
// PostgreSQL, each read back equal to the same import into a SQLite file,
// set against the server's own bulk load of the same records (LOAD DATA
// INFILE, COPY) from the sqlite3 shell's CSV.
//
//   tools/servers-test.sh build-bench -- build-bench/bench/serverimport_bench [records] [folder]
//
// records defaults to 100,000. The servers come from VELMORA_TEST_MYSQL and
// VELMORA_TEST_PGSQL; one that is not set is passed over. Figures: seconds
// of one run each and the ratio to the bulk load.

#include "benchsupport.h"

#include "database/engines/enginefactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

bool velmoraDb(const QStringList &arguments, const QString &outputFile = QString())
{
    return runProgram(QStringLiteral(VELMORA_DB_PROGRAM), arguments, outputFile);
}

QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

struct Server
{
    const char *name;
    const char *variable;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        arguments.append(QStringLiteral("100000"));
    int count = 0;
    const QString source = addressDatabase("velmora-db import into servers", arguments, &count);
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (source.isEmpty() || sqlite3.isEmpty()) {
        std::fprintf(stderr, "serverimport_bench: sqlite3 is needed\n");
        return 2;
    }
    // The servers read the bulk file themselves, PostgreSQL's as another user.
    QTemporaryDir scratch;
    QFile::setPermissions(scratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    const QDir folder(scratch.path());
    const QString text = folder.filePath(QStringLiteral("address.txt"));
    // LOAD DATA without an escape character reads the word NULL as null, COPY reads \N.
    const QString mysqlCsv = folder.filePath(QStringLiteral("address-mysql.csv"));
    const QString postgresqlCsv = folder.filePath(QStringLiteral("address-postgresql.csv"));
    const QString reference = folder.filePath(QStringLiteral("reference.mdb"));
    const QString referenceText = folder.filePath(QStringLiteral("reference.txt"));
    if (!velmoraDb({QStringLiteral("export"), source, QStringLiteral("Address"), text}))
        return 1;
    for (const auto &[csv, null] : {std::pair{mysqlCsv, "NULL"}, std::pair{postgresqlCsv, "\\N"}}) {
        if (!runProgram(sqlite3, {QStringLiteral("-csv"), QStringLiteral("-nullvalue"), QLatin1String(null), source,
                                  QStringLiteral("select * from Address")},
                        csv))
            return 1;
        QFile::setPermissions(csv, QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    }

    const double sqliteImport = timed([&] {
        velmoraDb({QStringLiteral("create"), reference, QStringLiteral("--schema"), QStringLiteral("address")});
        velmoraDb({QStringLiteral("import"), reference, QStringLiteral("Address"), text});
    });
    velmoraDb({QStringLiteral("export"), reference, QStringLiteral("Address"), referenceText});
    const QByteArray expected = contents(referenceText);
    std::printf("%s %10.3f s\n\n", benchLabel("import into SQLite").constData(), sqliteImport);

    const Server servers[] = {{"MariaDB", "VELMORA_TEST_MYSQL"}, {"PostgreSQL", "VELMORA_TEST_PGSQL"}};
    for (const Server &server : servers) {
        const QString adminText = qEnvironmentVariable(server.variable);
        if (adminText.isEmpty()) {
            std::printf("%s: %s is not set, passed over\n", server.name, server.variable);
            continue;
        }
        const bool mysql = QByteArray(server.name) == "MariaDB";
        std::fflush(stdout);
        const std::unique_ptr<Engine> admin = createEngine(adminText);
        admin->open();
        const QString database = QStringLiteral("velmora_bench");
        const auto recreate = [&] {
            admin->exec(QStringLiteral("drop database if exists ") + database
                        + (mysql ? QString() : QStringLiteral(" with (force)")));
            admin->exec(QStringLiteral("create database ") + database);
        };
        static const QRegularExpression named(QStringLiteral("Database=[^;]*"), QRegularExpression::CaseInsensitiveOption);
        const QString connection = QString(adminText).replace(named, QStringLiteral("Database=") + database);

        recreate();
        velmoraDb({QStringLiteral("create"), connection, QStringLiteral("--schema"), QStringLiteral("address")});
        const double ours = timed([&] { velmoraDb({QStringLiteral("import"), connection, QStringLiteral("Address"), text}); });
        const QString serverText = folder.filePath(QStringLiteral("server.txt"));
        velmoraDb({QStringLiteral("export"), connection, QStringLiteral("Address"), serverText});
        const bool equal = contents(serverText) == expected && !expected.isEmpty();

        recreate();
        velmoraDb({QStringLiteral("create"), connection, QStringLiteral("--schema"), QStringLiteral("address")});
        const std::unique_ptr<Engine> target = createEngine(connection);
        target->open();
        const double bulk = timed([&] {
            if (mysql)
                target->exec(QStringLiteral("LOAD DATA INFILE '%1' INTO TABLE Address CHARACTER SET utf8mb4 "
                                            "FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"' ESCAPED BY '' "
                                            "LINES TERMINATED BY '\\n'")
                                 .arg(mysqlCsv));
            else
                target->exec(QStringLiteral("COPY \"Address\" FROM '%1' WITH (FORMAT csv, NULL '\\N')").arg(postgresqlCsv));
        });
        const std::unique_ptr<Cursor> loaded = target->query(QStringLiteral("select count(*) from ")
                                                             + target->quoteName(QStringLiteral("Address")));
        const qint64 bulkCount = loaded->next() ? loaded->value(0).toLongLong() : -1;
        target->close();
        admin->exec(QStringLiteral("drop database if exists ") + database
                    + (mysql ? QString() : QStringLiteral(" with (force)")));

        std::printf("%s: %d records %s the SQLite import\n", server.name, count,
                    equal ? "read back equal to" : "read back DIFFERENT from");
        printFigure(mysql ? "velmora-db import (LOAD DATA = 1)" : "velmora-db import (COPY = 1)", ours, bulk);
        std::printf("%s %10.3f s (%lld records)\n\n", benchLabel(mysql ? "LOAD DATA INFILE" : "COPY").constData(), bulk,
                    static_cast<long long>(bulkCount));
    }
    return 0;
}
