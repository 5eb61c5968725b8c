#include "jetfixture.h"

#include "database/jet/jetfile.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

namespace JetFixture {

namespace {

// Separators no value of the test files holds: some hold every character.
const QString Field = QStringLiteral("\x1f\x1c\x1f");
const QString Record = QStringLiteral("\x1e\x1d\x1e");
const QString Null(QChar(0x02));
const QString DateFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");

} // namespace

QString sampleFile()
{
    return qEnvironmentVariable("VELMORA_TEST_DATA") + QStringLiteral("/nwind.mdb");
}

bool haveMdbExport()
{
    return !QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty();
}

QList<QStringList> mdbExport(const QString &file, const QString &table)
{
    QProcess process;
    process.start(QStringLiteral("mdb-export"),
                  {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-b"), QStringLiteral("hex"),
                   QStringLiteral("-d"), Field, QStringLiteral("-R"), Record, QStringLiteral("-0"),
                   Null, QStringLiteral("-D"), DateFormat, QStringLiteral("-T"), DateFormat, file, table});
    process.waitForFinished(60000);
    QList<QStringList> rows;
    const QStringList records = QString::fromUtf8(process.readAllStandardOutput()).split(Record, Qt::SkipEmptyParts);
    for (const QString &record : records)
        rows.append(record.split(Field));
    return rows;
}

QList<QStringList> migrated(Engine &engine, const QString &jetFile, const QString &table)
{
    JetFile jet(jetFile);
    const QList<JetColumn> columns = jet.table(table)->columns();
    QStringList names;
    for (const JetColumn &column : columns)
        names.append(engine.quoteName(column.name));
    const auto cursor = engine.query(QStringLiteral("select %1 from %2").arg(names.join(u','), engine.quoteName(table)));
    QList<QStringList> rows;
    while (cursor->next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = cursor->value(i);
            const JetColumn &column = columns.at(i);
            if (value.isNull())
                row.append(Null);
            else if (column.kind == JetKind::Binary)
                row.append(QString::fromLatin1(value.toByteArray().toHex().toUpper()));
            else if (column.kind == JetKind::Currency)
                row.append(QString::number(value.toDouble(), 'f', 4));
            else if (column.kind == JetKind::Float)
                // mdb-export prints the single itself, whose decimals run on.
                row.append(column.typeName == u"Single" ? QString::asprintf("%.8g", double(float(value.toDouble())))
                                                        : QString::asprintf("%.16g", value.toDouble()));
            else if (column.kind == JetKind::Boolean)
                row.append(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            else if (column.kind == JetKind::DateTime && value.typeId() == QMetaType::QDateTime)
                row.append(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            else
                row.append(value.toString());
        }
        rows.append(row);
    }
    return rows;
}

} // namespace JetFixture
