#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class JetFile;
class JetTable;
class TADOLib;

// What the copy of one table did.
struct JetTableCopy
{
    QString table;
    qint64 read = 0;
    qint64 written = 0;
};

// Told at the start of each table, after every block of records and before
// the table's commit; returns false to stop, which rolls the table back.
using JetProgress = std::function<bool(const QString &table, qint64 done, qint64 total)>;

// Copies the tables of a Jet file into the database that a TADOLib has
// open. A table that the schema text in its DBCom lists under "[Tables]"
// is created from that text when missing and filled by field name; any
// other table is created from the Jet definition, names as they are,
// quoted. Each table is copied in one transaction: a table either arrives
// whole or not at all, and a table made for it goes again. Anything that
// cannot be taken over exactly raises DatabaseError with a message that
// names table, field and reason.
//
// copyAll copies a whole run. On SQLite it is one transaction: every table
// arrives or none. A server commits each table on its own: the tables a run
// makes are noted in the table UnfinishedTable until the run is through,
// and the next run first drops those that a refused or killed run left.
class JetMigration
{
public:
    JetMigration(JetFile &source, TADOLib &target);

    // The tables asked for, in the file's order; all when empty. Raises for
    // a name the file does not have.
    QStringList tables(const QStringList &asked) const;
    // Raises for the first table or field of tables that cannot be mapped,
    // before anything is written.
    void check(const QStringList &tables);
    JetTableCopy copy(const QString &table, const JetProgress &progress = {});
    // The tables asked for, checked before the first is written.
    QList<JetTableCopy> copyAll(const QStringList &tables, const JetProgress &progress = {});

    // Where a server keeps the names of the tables a run made until it is through.
    static const QString UnfinishedTable;

private:
    struct Plan;
    Plan plan(const JetTable &source);
    // Raises for a value of record number record that its field cannot hold.
    static void checkRecord(const Plan &plan, const QVariantList &row, qint64 record);
    // On a server: drops the tables an unfinished run made.
    void dropUnfinished();

    JetFile &m_source;
    TADOLib &m_target;
    // Within copyAll on a server: tables made are noted in UnfinishedTable.
    bool m_noteMade = false;
};
