#include "testtables.h"

#include "backends.h"

#include <QDate>

std::unique_ptr<MemTable> controlTable()
{
    auto table = std::make_unique<MemTable>();
    const QList<MemTable::FieldDef> defs = {
        {QStringLiteral("Id"), FieldType::AutoInc},
        {QStringLiteral("Name"), FieldType::String, 20},
        {QStringLiteral("Code"), FieldType::String, 5, false, 0, true},
        {QStringLiteral("Amount"), FieldType::Float},
        {QStringLiteral("Born"), FieldType::Date},
        {QStringLiteral("Active"), FieldType::Boolean},
        {QStringLiteral("Flag"), FieldType::String, 5},
        {QStringLiteral("Note"), FieldType::Memo},
        {QStringLiteral("Picture"), FieldType::Graphic},
    };
    for (const MemTable::FieldDef &def : defs)
        table->addFieldDef(def);
    table->createDataSet();
    const QList<QVector<QVariant>> records = {
        {QVariant(), QStringLiteral("Müller"), QStringLiteral("M1"), 12.5, QDate(1970, 3, 5), true,
         QStringLiteral("1"), QStringLiteral("erste Zeile\nzweite"), QVariant()},
        {QVariant(), QStringLiteral("Bauer"), QStringLiteral("B2"), 3.0, QVariant(), false, QStringLiteral("0"),
         QVariant(), QVariant()},
        {QVariant(), QStringLiteral("Özdemir"), QVariant(), QVariant(), QDate(1985, 12, 24), QVariant(),
         QStringLiteral("x"), QVariant(), QVariant()},
    };
    for (const QVector<QVariant> &record : records)
        table->addRecord(record, true);
    table->first();
    return table;
}

QStringList engineBackendNames()
{
    QStringList names = backendNames();
    names.removeAll(QStringLiteral("MemTable"));
    return names;
}
