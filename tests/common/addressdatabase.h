#pragma once

#include "database/address/addressrules.h"
#include "database/adolib/adolib.h"
#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"
#include "database/schema/schemas.h"

#include <QMap>
#include <QVariantMap>

#include <memory>

// An address database in a real SQLite file, its table checked and numbered
// as the address book and velmora-db do it.
class AddressDatabase
{
public:
    explicit AddressDatabase(const QString &file)
    {
        CreateJetDatabase(file);
        open(file);
    }

    // On the database a server's connection text names.
    struct OnServer
    {
    };
    AddressDatabase(OnServer, const QString &connection) { open(connection); }

    // Every field but Id of every record, by AddrId.
    QMap<QString, QVariantMap> records()
    {
        QMap<QString, QVariantMap> all;
        for (table->first(); !table->eof(); table->next()) {
            QVariantMap record;
            for (int i = 0; i < table->fieldCount(); ++i) {
                if (table->field(i)->name() != u"Id")
                    record.insert(table->field(i)->name(), table->field(i)->value());
            }
            all.insert(record.value(QStringLiteral("AddrId")).toString(), record);
        }
        return all;
    }

    Engine &engine() { return *m_connection.engine(); }

    std::unique_ptr<SqlTable> table;

private:
    void open(const QString &connection)
    {
        m_lib.DBCom = AddressSchema();
        m_lib.ADOOpen(&m_connection, connection);
        m_lib.CreateAllTables();
        table = std::make_unique<SqlTable>(m_connection.engine(), QStringLiteral("Address"));
        table->setBeforePost([this](DataSet &record) { AddressBeforePost(record, m_lib); });
        table->open();
    }

    TADOLib m_lib;
    Connection m_connection;
};
