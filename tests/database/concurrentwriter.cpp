// One of the programs that the concurrency suite runs side by side on one
// database. Two modes:
//
//   concurrentwriter race CONNECTION TABLE TAG
//     answers commands on standard input, one a line: "read" reads record 1
//     and starts an edit of its Name (answer "ready"), "post" posts it
//     (answer "landed" or "refused <message>"), "quit" ends.
//   concurrentwriter work CONNECTION SECONDS TAG
//     adds addresses, numbered as the address book numbers them, and edits
//     the Note of one of the first ten, in turns, for SECONDS; writes a log
//     line for each: "add <Id> <AddrId>", "edit <Id> <read> <written>
//     landed|refused", or "fail <message>" for anything else.

#include "database/address/addressrules.h"
#include "database/adolib/adolib.h"
#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <iostream>
#include <string>

namespace {

bool isRefusal(const DatabaseError &error)
{
    return error.message().startsWith(QStringLiteral("Der Datensatz wurde inzwischen"));
}

int race(const QString &connectionText, const QString &tableName, const QString &tag)
{
    TADOLib lib;
    Connection connection;
    lib.ADOOpen(&connection, connectionText);
    SqlTable table(connection.engine(), tableName);
    table.open();
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "read") {
            if (table.state() != DataSet::State::Browse)
                table.cancel();
            table.refresh();
            table.first();
            table.edit();
            table.fieldByName(QStringLiteral("Name"))->setValue(tag);
            std::cout << "ready" << std::endl;
        } else if (command == "post") {
            try {
                table.post();
                std::cout << "landed" << std::endl;
            } catch (const DatabaseError &error) {
                std::cout << (isRefusal(error) ? "refused " : "fail ") << error.message().toStdString() << std::endl;
            }
        } else {
            break;
        }
    }
    return 0;
}

QString logged(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

int work(const QString &connectionText, int seconds, const QString &tag)
{
    TADOLib lib;
    Connection connection;
    lib.ADOOpen(&connection, connectionText);
    SqlTable table(connection.engine(), QStringLiteral("Address"));
    table.setBeforePost([&lib](DataSet &record) { AddressBeforePost(record, lib); });
    table.open();
    QRandomGenerator random(qHash(tag));
    const QDeadlineTimer deadline(seconds * 1000);
    // Four programs share a stem, so their AddrIds meet as well as their Ids.
    const QString name = QStringLiteral("Muster%1").arg(qHash(tag) % 5);
    for (int turn = 1; !deadline.hasExpired(); ++turn) {
        const bool add = turn % 2 == 1 || table.recordCount() == 0;
        try {
            if (add) {
                table.append();
                table.fieldByName(QStringLiteral("Name"))->setValue(name);
                table.fieldByName(QStringLiteral("Firstname"))->setValue(tag);
                table.post();
                std::cout << "add " << table.fieldByName(QStringLiteral("Id"))->value().toString().toStdString() << ' '
                          << table.fieldByName(QStringLiteral("AddrId"))->value().toString().toStdString() << '\n';
                continue;
            }
            if (turn % 16 == 0)
                table.refresh();
            table.setRecNo(1 + int(random.bounded(qMin(10, table.recordCount()))));
            const QString id = table.fieldByName(QStringLiteral("Id"))->value().toString();
            const QString read = logged(table.fieldByName(QStringLiteral("Note"))->value());
            const QString written = tag + u'-' + QString::number(turn);
            table.edit();
            table.fieldByName(QStringLiteral("Note"))->setValue(written);
            bool landed = true;
            try {
                table.post();
            } catch (const DatabaseError &error) {
                if (!isRefusal(error))
                    throw;
                landed = false;
                table.cancel();
            }
            std::cout << "edit " << id.toStdString() << ' ' << read.toStdString() << ' ' << written.toStdString()
                      << (landed ? " landed\n" : " refused\n");
        } catch (const DatabaseError &error) {
            std::cout << "fail " << error.message().toStdString() << '\n';
            if (table.state() != DataSet::State::Browse)
                table.cancel();
        }
    }
    std::cout.flush();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    try {
        if (arguments.size() == 5 && arguments.at(1) == u"race")
            return race(arguments.at(2), arguments.at(3), arguments.at(4));
        if (arguments.size() == 5 && arguments.at(1) == u"work")
            return work(arguments.at(2), arguments.at(3).toInt(), arguments.at(4));
    } catch (const DatabaseError &error) {
        std::cerr << error.message().toStdString() << std::endl;
        return 1;
    }
    std::cerr << "usage: concurrentwriter race CONNECTION TABLE TAG | work CONNECTION SECONDS TAG" << std::endl;
    return 2;
}
