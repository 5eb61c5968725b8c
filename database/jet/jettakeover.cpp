#include "database/jet/jettakeover.h"

#include "database/adolib/adolib.h"
#include "database/engines/jetheader.h"
#include "database/jet/jetfile.h"
#include "foundation/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString JetOriginalName(const QString &file)
{
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".jet"));
}

QList<JetTableCopy> TakeOverJetDatabase(const QString &file, const QStringList &schema, const JetProgress &progress)
{
    if (!IsJetFile(file))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" ist keine Access-Datenbank (Jet).").arg(file));
    const QString original = JetOriginalName(file);
    if (QFileInfo::exists(original))
        throw DatabaseError(QStringLiteral("Die Daten von \"%1\" können nicht übernommen werden: \"%2\" gibt es schon.")
                                .arg(file, original));
    if (!QFile::rename(file, original))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" kann nicht in \"%2\" umbenannt werden.").arg(file, original));

    QList<JetTableCopy> copies;
    try {
        JetFile source(original);
        TADOLib lib;
        lib.DBCom = schema;
        Connection connection;
        try {
            CreateJetDatabase(file, QString());
            lib.ADOOpen(&connection, QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb); DBQ=") + file + u';');
            JetMigration migration(source, lib);
            const QStringList tables = migration.tables({});
            migration.check(tables);
            for (const QString &table : tables)
                copies.append(migration.copy(table, progress));
            connection.close();
        } catch (...) {
            connection.close();
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(file + QString::fromLatin1(suffix));
            throw;
        }
    } catch (...) {
        QFile::rename(original, file);
        throw;
    }
    return copies;
}

void JetTakeOverQuestion::offer(const QString &file, const QStringList &schema, const JetProgress &progress)
{
    if (m_asked || !IsJetFile(file))
        return;
    m_asked = true;
    if (AskYesNo(QStringLiteral("Die Datei \"%1\" ist eine Access-Datenbank (Jet) einer früheren Installation. "
                                "Sollen ihre Daten übernommen werden? Die Datei selbst bleibt unverändert als "
                                "\"%2\" erhalten.")
                     .arg(file, JetOriginalName(file))))
        TakeOverJetDatabase(file, schema, progress);
}
