#include "exporttables.h"

#include <QFile>

std::unique_ptr<MemTable> makeMixedTable()
{
    auto table = std::make_unique<MemTable>();
    table->addFieldDef(QStringLiteral("Id"), FieldType::AutoInc);
    table->addFieldDef(QStringLiteral("Name"), FieldType::String, 40);
    table->addFieldDef(QStringLiteral("Amount"), FieldType::Currency);
    table->addFieldDef(QStringLiteral("Note"), FieldType::Memo);
    table->addFieldDef(QStringLiteral("Picture"), FieldType::Blob);
    table->addFieldDef(QStringLiteral("Born"), FieldType::Date);
    table->addFieldDef(QStringLiteral("Active"), FieldType::Boolean);
    table->createDataSet();
    return table;
}

void appendMixed(MemTable &table, const QString &name, double amount, const QString &note, const QByteArray &picture)
{
    table.append();
    table.fieldByName(QStringLiteral("Name"))->setValue(name);
    table.fieldByName(QStringLiteral("Amount"))->setValue(amount);
    if (!note.isNull())
        table.fieldByName(QStringLiteral("Note"))->setValue(note);
    if (!picture.isNull())
        table.fieldByName(QStringLiteral("Picture"))->setValue(picture);
    table.post();
}

FailingTable::FailingTable(int records, int failAt) : failAt(failAt)
{
    addFieldDef(QStringLiteral("Name"), FieldType::String, 20);
    createDataSet();
    for (int i = 0; i < records; ++i) {
        append();
        field(0)->setValue(QString::number(i));
        post();
    }
}

QVector<QVariant> FailingTable::rowValues(int row)
{
    if (row == failAt)
        throw DatabaseError(QStringLiteral("Die Verbindung zur Datenbank ist abgebrochen."));
    return MemTable::rowValues(row);
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
