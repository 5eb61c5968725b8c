#include "programs/velmora-db/dbcommandline.h"

#include "database/adolib/adolib.h"
#include "database/address/addressrules.h"
#include "database/address/vcardexchange.h"
#include "database/carddav/carddavbook.h"
#include "database/carddav/carddavsync.h"
#include "database/carddav/davclient.h"
#include "database/schema/schemas.h"
#include "database/schema/schematext.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/backup.h"
#include "database/dbmod/backupfile.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/dbtabledoc.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/import.h"
#include "database/dbmod/textsearch.h"
#include "database/engines/enginefactory.h"
#include "database/jet/jetfile.h"
#include "database/jet/jetmigration.h"
#include "database/letters/labelsheet.h"
#include "database/letters/letteraddress.h"
#include "database/letters/lettersender.h"
#include "database/letters/serialletter.h"
#include "formats/rtf/rtfwriter.h"
#include "foundation/savefile.h"
#include "foundation/error.h"
#include "foundation/messages.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const char *const Usage =
    "Aufruf:\n"
    "  velmora-db create DATEI|VERBINDUNG [--schema office|address]\n"
    "  velmora-db schema --schema office|address --dialect Acc|SQL|FBD|MySQL\n"
    "  velmora-db sql VERBINDUNG ANWEISUNG\n"
    "  velmora-db count VERBINDUNG TABELLE [--filter TEXT]\n"
    "  velmora-db find VERBINDUNG TABELLE TEXT [--whole]\n"
    "  velmora-db doc VERBINDUNG TABELLE [--mode doc|list|nam|crea]\n"
    "  velmora-db export VERBINDUNG TABELLE DATEI [--fields LISTE] [--filter TEXT] [--sep S]\n"
    "  velmora-db import VERBINDUNG TABELLE DATEI\n"
    "  velmora-db backup VERBINDUNG TABELLE DATEI\n"
    "  velmora-db restore VERBINDUNG TABELLE DATEI\n"
    "  velmora-db migrate QUELLE.mdb ZIEL [--tables LISTE]\n"
    "  velmora-db vcard-export VERBINDUNG DATEI.vcf [--filter TEXT]\n"
    "  velmora-db vcard-import VERBINDUNG DATEI.vcf\n"
    "  velmora-db letter VERBINDUNG DATEI.pdf|DATEI.rtf [--filter TEXT] [--template VORLAGE.rtf]\n"
    "  velmora-db labels VERBINDUNG DATEI.pdf --sheet 3474|L7163 [--filter TEXT] [--start N]\n"
    "  velmora-db carddav-sync VERBINDUNG URL [--user NAME] [--conflicts local|server|both]\n";

struct Options
{
    QStringList positional;
    QStringList given;   // the options named, in order
    QString schema;
    QString dialect;
    QString filter;
    QString mode;
    QString fields;
    QString sep;
    QString tables;
    QString templateFile;
    QString sheet;
    QString start;
    QString user;
    QString conflicts;
    bool whole = false;
    QString error;
};

Options parseOptions(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        QString *target = argument == u"--schema"    ? &options.schema
                          : argument == u"--dialect" ? &options.dialect
                          : argument == u"--filter"  ? &options.filter
                          : argument == u"--mode"    ? &options.mode
                          : argument == u"--fields"  ? &options.fields
                          : argument == u"--sep"     ? &options.sep
                          : argument == u"--tables"  ? &options.tables
                          : argument == u"--template" ? &options.templateFile
                          : argument == u"--sheet"   ? &options.sheet
                          : argument == u"--start"   ? &options.start
                          : argument == u"--user"    ? &options.user
                          : argument == u"--conflicts" ? &options.conflicts
                                                     : nullptr;
        if (argument == u"--whole") {
            options.whole = true;
            options.given.append(argument);
        } else if (target) {
            options.given.append(argument);
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("Nach %1 fehlt der Wert.").arg(argument);
                return options;
            }
            *target = arguments.at(++i);
        } else if (argument.startsWith(QStringLiteral("--"))) {
            options.error = QStringLiteral("Unbekannte Option %1.").arg(argument);
            return options;
        } else {
            options.positional.append(argument);
        }
    }
    return options;
}

bool schemaText(const QString &name, QStringList &text)
{
    if (name == u"office")
        text = OfficeSchema();
    else if (name == u"address")
        text = AddressSchema();
    else
        return false;
    return true;
}

// The Access form of a connection string, so a SQLite file of any name gets
// the "Acc" statements the embedded engine takes.
QString accessConnection(const QString &file)
{
    return QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb); DBQ=") + file + u';';
}

void removeDatabaseFiles(const QString &file)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QString::fromUtf8(suffix));
}

int create(const Options &options, QTextStream &out, QTextStream &err)
{
    QStringList text;
    if (options.positional.size() != 1 || !schemaText(options.schema.isEmpty() ? QStringLiteral("office") : options.schema, text)) {
        err << Usage;
        return 2;
    }
    // A file name or a file's connection makes the SQLite file; a server's
    // connection gets the tables in the database it names.
    const QString target = options.positional.first();
    const QString file = sqliteFileName(target);
    const bool office = options.schema.isEmpty() || options.schema == u"office";
    const bool created = !file.isEmpty() && !QFileInfo::exists(file);
    try {
        if (created)
            CreateJetDatabase(file, QString());
        TADOLib lib;
        lib.DBCom = text;
        Connection connection;
        lib.ADOOpen(&connection, file.isEmpty() ? target : accessConnection(file));
        const QStringList before = connection.engine()->tableNames();
        // The office database gets the tables Tdbx.OpenDB makes.
        lib.CreateAllTables(office ? QStringLiteral("Company,Ini,Article") : QString());
        const QStringList after = connection.engine()->tableNames();
        for (const QString &table : after) {
            if (!before.contains(table))
                out << QStringLiteral("Tabelle %1 angelegt.").arg(table) << Qt::endl;
        }
        connection.close();
    } catch (const VelmoraError &error) {
        if (created)
            removeDatabaseFiles(file);
        err << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}

int schema(const Options &options, QTextStream &out, QTextStream &err)
{
    QStringList text;
    static const QStringList dialects{QStringLiteral("Acc"), QStringLiteral("SQL"), QStringLiteral("FBD"),
                                      QStringLiteral("MySQL")};
    if (!options.positional.isEmpty() || !schemaText(options.schema, text) || !dialects.contains(options.dialect)) {
        err << Usage;
        return 2;
    }
    TADOLib lib;
    lib.DBCom = text;
    lib.CreaEngMap(options.dialect);
    bool first = true;
    const QStringList tables = SchemaText::section(text, QStringLiteral("Tables"));
    for (const QString &table : tables) {
        if (table.trimmed().isEmpty())
            continue;
        const QStringList statements = lib.getCreateStatements(table.trimmed());
        for (const QString &statement : statements) {
            if (!first)
                out << '\n';
            first = false;
            out << QString(statement).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
        }
    }
    return 0;
}

bool returnsRows(const QString &statement)
{
    static const QRegularExpression rows(QStringLiteral(R"(^\s*(select|with|pragma|show|explain|values)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rows.match(statement).hasMatch();
}

QString cellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(%1 Bytes)").arg(value.toByteArray().size());
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    QString text = value.toString();
    text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

int sql(const Options &options, QTextStream &out, QTextStream &err)
{
    if (options.positional.size() != 2) {
        err << Usage;
        return 2;
    }
    const QString &statement = options.positional.at(1);
    try {
        TADOLib lib;
        Connection connection;
        lib.ADOOpen(&connection, options.positional.at(0));
        if (returnsRows(statement)) {
            const std::unique_ptr<Cursor> cursor = connection.engine()->query(statement);
            out << cursor->columnNames().join(u'\t') << '\n';
            while (cursor->next()) {
                QStringList cells;
                const QVariantList row = cursor->row();
                for (const QVariant &value : row)
                    cells.append(cellText(value));
                out << cells.join(u'\t') << '\n';
            }
        } else {
            // Straight to the engine: TADOLib would take a statement without
            // a blank ("vacuum") for the name of a stored block.
            out << connection.engine()->exec(statement) << '\n';
        }
    } catch (const VelmoraError &error) {
        err << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}

// Runs work on a table of a connection; database errors end in a message.
int withTable(const QString &connectionText, const QString &tableName, QTextStream &err,
              const std::function<int(SqlTable &, TADOLib &)> &work)
{
    try {
        TADOLib lib;
        Connection connection;
        lib.ADOOpen(&connection, connectionText);
        SqlTable table(connection.engine(), tableName);
        table.open();
        return work(table, lib);
    } catch (const VelmoraError &error) {
        err << error.message() << Qt::endl;
        return 1;
    }
}

// Runs work on the table named after the connection.
int onTable(const Options &options, int positional, QTextStream &err,
            const std::function<int(SqlTable &)> &work)
{
    if (options.positional.size() != positional) {
        err << Usage;
        return 2;
    }
    return withTable(options.positional.at(0), options.positional.at(1), err,
                     [&](SqlTable &table, TADOLib &) { return work(table); });
}

// File names on the command line are relative to the working folder, not
// to the documents folder the suite's own file names start from.
QString fileArgument(const Options &options, int index = 2)
{
    return QFileInfo(options.positional.at(index)).absoluteFilePath();
}

// Whether file is a file to read; otherwise says why not.
bool isInputFile(QTextStream &err, const QString &file)
{
    const QFileInfo info(file);
    if (info.isFile())
        return true;
    err << (info.isDir() ? QStringLiteral("%1 ist ein Ordner, keine Datei.") : QStringLiteral("Die Datei %1 gibt es nicht."))
               .arg(file)
        << Qt::endl;
    return false;
}

// Prints the collected rejections; 1 when there were any.
int reportRejected(QTextStream &err)
{
    for (const QString &line : std::as_const(DBErrorList()))
        err << line << '\n';
    err.flush();
    return DBErrorList().isEmpty() ? 0 : 1;
}

int count(const Options &options, QTextStream &out, QTextStream &err)
{
    return onTable(options, 2, err, [&](SqlTable &table) {
        if (!options.filter.isEmpty()) {
            table.setFilterText(options.filter);
            table.setFiltered(true);
        }
        out << table.recordCount() << '\n';
        return 0;
    });
}

int find(const Options &options, QTextStream &out, QTextStream &err)
{
    return onTable(options, 3, err, [&](SqlTable &table) {
        if (!DBFindText(&table, options.positional.at(2), 0, options.whole)) {
            err << TranslateText(QStringLiteral("e_not_found"), QStringLiteral("Nicht gefunden"))
                << Qt::endl;
            return 1;
        }
        out << table.recNo() << '\n';
        return 0;
    });
}

int doc(const Options &options, QTextStream &out, QTextStream &err)
{
    static const QStringList modes{QString(), QStringLiteral("doc"), QStringLiteral("list"), QStringLiteral("nam"),
                                   QStringLiteral("crea")};
    if (!modes.contains(options.mode)) {
        err << QStringLiteral("Unbekannte Art %1 nach --mode: doc, list, nam oder crea.").arg(options.mode) << '\n'
            << Usage;
        return 2;
    }
    return onTable(options, 2, err, [&](SqlTable &table) {
        QStringList lines;
        DBTableDoc(table, lines, options.mode);
        for (const QString &line : std::as_const(lines))
            out << line << '\n';
        return 0;
    });
}

int exportTable(const Options &options, QTextStream &out, QTextStream &err)
{
    return onTable(options, 3, err, [&](SqlTable &table) {
        if (!options.filter.isEmpty()) {
            table.setFilterText(options.filter);
            table.setFiltered(true);
        }
        const QString sep = options.sep == u"\\t" || options.sep == u"tab" ? QStringLiteral("\t") : options.sep;
        out << DBExportFile(&table, fileArgument(options), options.fields, sep, 0) << '\n';
        return 0;
    });
}

int importFile(const Options &options, QTextStream &out, QTextStream &err)
{
    return onTable(options, 3, err, [&](SqlTable &table) {
        const QString file = fileArgument(options);
        if (!isInputFile(err, file))
            return 1;
        DBErrorList().clear();
        out << DBImportFile(&table, file) << '\n';
        out.flush();
        return reportRejected(err);
    });
}

int backupTable(const Options &options, QTextStream &out, QTextStream &err)
{
    return onTable(options, 3, err, [&](SqlTable &table) {
        if (!DBBackup(&table, nullptr, fileArgument(options), false)) {
            err << LastDBError() << Qt::endl;
            return 1;
        }
        out << table.recordCount() << '\n';
        return 0;
    });
}

// Whether the table has a field that one of the backup's definitions names.
bool sharesAField(const QList<MemTable::FieldDef> &defs, const DataSet &table)
{
    return std::any_of(defs.cbegin(), defs.cend(), [&](const MemTable::FieldDef &def) {
        return table.findField(def.name) != nullptr;
    });
}

int restoreTable(const Options &options, QTextStream &out, QTextStream &err)
{
    return onTable(options, 3, err, [&](SqlTable &table) {
        const QString file = fileArgument(options);
        if (!isInputFile(err, file))
            return 1;
        if (!sharesAField(BackupFileReader(file).fieldDefs(), table)) {
            err << QStringLiteral("Kein Feld der Sicherung %1 gibt es in der Tabelle %2; nichts eingelesen.")
                       .arg(file, table.tableName())
                << Qt::endl;
            return 1;
        }
        DBErrorList().clear();
        const int restored = DBRestore(file, &table);
        out << restored << '\n';
        out.flush();
        return reportRejected(err);
    });
}

// Copies the tables of a Jet file: all are checked before the first is
// written. Into SQLite the run arrives whole or not at all, a new file made
// under a temporary name first; on a server see JetMigration::copyAll.
int migrate(const Options &options, QTextStream &out, QTextStream &err)
{
    if (options.positional.size() != 2) {
        err << Usage;
        return 2;
    }
    const QString source = QFileInfo(options.positional.at(0)).absoluteFilePath();
    const QString target = options.positional.at(1);
    if (!isInputFile(err, source))
        return 1;
    const QString targetFile = sqliteFileName(target);
    const bool created = !targetFile.isEmpty() && !QFileInfo::exists(targetFile);
    const QString temporary = targetFile + QStringLiteral(".neu");
    try {
        JetFile jet(source);
        TADOLib lib;
        // The office schema holds every table of the address schema too.
        lib.DBCom = OfficeSchema();
        Connection connection;
        if (created) {
            removeDatabaseFiles(temporary);
            CreateJetDatabase(temporary, QString());
        }
        lib.ADOOpen(&connection, created ? temporary : target);
        JetMigration migration(jet, lib);
        QStringList asked;
        for (const QString &name : options.tables.split(u',', Qt::SkipEmptyParts))
            asked.append(name.trimmed());
        const QList<JetTableCopy> copies = migration.copyAll(migration.tables(asked));
        connection.close();
        if (created && !QFile::rename(temporary, targetFile))
            throw DatabaseError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(targetFile));
        for (const JetTableCopy &copy : copies)
            out << QStringLiteral("%1: %2 gelesen, %3 geschrieben").arg(copy.table).arg(copy.read).arg(copy.written)
                << Qt::endl;
    } catch (const VelmoraError &error) {
        if (created)
            removeDatabaseFiles(temporary);
        err << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}

// Narrows the addresses to the filter of the command line.
void applyFilter(const Options &options, SqlTable &table)
{
    if (!options.filter.isEmpty()) {
        table.setFilterText(options.filter);
        table.setFiltered(true);
    }
}

// Writes the addresses in the filter as vCards.
int vcardExport(const Options &options, QTextStream &out, QTextStream &err)
{
    if (options.positional.size() != 2) {
        err << Usage;
        return 2;
    }
    return withTable(options.positional.at(0), QStringLiteral("Address"), err, [&](SqlTable &table, TADOLib &) {
        applyFilter(options, table);
        out << VCardExport(table, fileArgument(options, 1), true) << '\n';
        return 0;
    });
}

// Reads vCards into the addresses, checked and numbered as the address
// book does it; prints how many were taken, the rejected ones on standard
// error.
int vcardImport(const Options &options, QTextStream &out, QTextStream &err)
{
    if (options.positional.size() != 2) {
        err << Usage;
        return 2;
    }
    return withTable(options.positional.at(0), QStringLiteral("Address"), err, [&](SqlTable &table, TADOLib &lib) {
        const QString file = fileArgument(options, 1);
        if (!isInputFile(err, file))
            return 1;
        table.setBeforePost([&lib](DataSet &record) { AddressBeforePost(record, lib); });
        DBErrorList().clear();
        const VCardImportCount count = VCardImport(table, file);
        out << count.added + count.updated << '\n';
        out.flush();
        return reportRejected(err);
    });
}

// Writes one letter per address in the filter, as PDF or RTF by the file's
// extension; prints how many.
int letter(const Options &options, QTextStream &out, QTextStream &err)
{
    if (options.positional.size() != 2) {
        err << Usage;
        return 2;
    }
    const QString file = fileArgument(options, 1);
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != u"pdf" && suffix != u"rtf") {
        err << QStringLiteral("Briefe werden als .pdf oder .rtf geschrieben, nicht als %1.").arg(file) << Qt::endl;
        return 2;
    }
    QByteArray templateRtf = LetterTemplate::defaultRtf();
    if (!options.templateFile.isEmpty()) {
        const QString templateFile = QFileInfo(options.templateFile).absoluteFilePath();
        if (!isInputFile(err, templateFile))
            return 1;
        QFile input(templateFile);
        if (!input.open(QIODevice::ReadOnly)) {
            err << QStringLiteral("Die Vorlage %1 kann nicht gelesen werden.").arg(templateFile) << Qt::endl;
            return 1;
        }
        templateRtf = input.readAll();
    }
    return withTable(options.positional.at(0), QStringLiteral("Address"), err, [&](SqlTable &table, TADOLib &) {
        applyFilter(options, table);
        SerialLetter letters(templateRtf, ReadLetterSender(*table.engine()), QDate::currentDate());
        const std::unique_ptr<QTextDocument> document = letters.letters(table);
        for (const QString &name : letters.unknownPlaceholders())
            err << QStringLiteral("Der Platzhalter «%1» ist unbekannt und bleibt stehen.").arg(name) << Qt::endl;
        SaveFile(file, suffix == u"pdf" ? LetterOutput::pdf(*document) : RtfWriter::write(*document));
        out << table.recordCount() << '\n';
        return 0;
    });
}

// Prints the addresses in the filter on label sheets as PDF; prints how many.
int labels(const Options &options, QTextStream &out, QTextStream &err)
{
    const LabelSheet *sheet = LabelSheet::named(options.sheet);
    if (options.positional.size() != 2 || !sheet) {
        if (options.positional.size() == 2)
            err << QStringLiteral("Den Etikettenbogen \"%1\" gibt es nicht (bekannt: %2).")
                       .arg(options.sheet, LabelSheet::names().join(QStringLiteral(", ")))
                << Qt::endl;
        err << Usage;
        return 2;
    }
    bool valid = true;
    const int start = options.start.isEmpty() ? 1 : options.start.toInt(&valid);
    if (!valid || start < 1 || start > sheet->labelsPerSheet()) {
        err << QStringLiteral("Das erste Etikett muss zwischen 1 und %1 liegen.").arg(sheet->labelsPerSheet()) << Qt::endl;
        return 2;
    }
    return withTable(options.positional.at(0), QStringLiteral("Address"), err, [&](SqlTable &table, TADOLib &) {
        applyFilter(options, table);
        const QString home = ReadLetterSender(*table.engine()).country;
        QList<QStringList> addresses;
        for (table.first(); !table.eof(); table.next())
            addresses.append(LetterAddress::fromRecord(table).lines(home));
        SaveFile(fileArgument(options, 1), LabelOutput::pdf(addresses, *sheet, start));
        out << addresses.size() << '\n';
        return 0;
    });
}

// The password of a CardDAV login: from VELMORA_CARDDAV_PASSWORD, else a
// line of standard input, not echoed on a terminal. Never an argument, which
// every user of the machine could read.
QString carddavPassword(const QString &user, QTextStream &err)
{
    if (qEnvironmentVariableIsSet("VELMORA_CARDDAV_PASSWORD"))
        return qEnvironmentVariable("VELMORA_CARDDAV_PASSWORD");
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << QStringLiteral("Kennwort für %1: ").arg(user) << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString password = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err << Qt::endl;
    }
    return password;
}

// Two-way sync of the Address table with a CardDAV address book.
int carddavSync(const Options &options, QTextStream &out, QTextStream &err)
{
    static const QMap<QString, CardDavResolution> choices{{QStringLiteral("local"), CardDavResolution::Local},
                                                          {QStringLiteral("server"), CardDavResolution::Server},
                                                          {QStringLiteral("both"), CardDavResolution::Both}};
    if (options.positional.size() != 2 || (!options.conflicts.isEmpty() && !choices.contains(options.conflicts))) {
        err << Usage;
        return 2;
    }
    const CardDavResolution choice = choices.value(options.conflicts, CardDavResolution::Leave);
    const QString password = options.user.isEmpty() ? QString() : carddavPassword(options.user, err);
    return withTable(options.positional.at(0), QStringLiteral("Address"), err, [&](SqlTable &table, TADOLib &lib) {
        table.setBeforePost([&lib](DataSet &record) { AddressBeforePost(record, lib); });
        DavClient client(options.user, password);
        CardDavBook book(client, CardDavBook::discover(client, QUrl(options.positional.at(1))));
        CardDavSync::Handlers handlers;
        handlers.conflict = [choice](const CardDavConflict &) { return choice; };
        const CardDavReport report = CardDavSync(table, book, handlers).run();
        out << QStringLiteral("Adressbuch: %1").arg(book.url().toDisplayString(QUrl::RemoveUserInfo)) << '\n'
            << QStringLiteral("Gesendet: %1 neu, %2 geändert").arg(report.sentNew).arg(report.sentChanged) << '\n'
            << QStringLiteral("Empfangen: %1 neu, %2 geändert").arg(report.receivedNew).arg(report.receivedChanged) << '\n'
            << QStringLiteral("Gelöscht: %1 hier, %2 auf dem Server").arg(report.deletedHere).arg(report.deletedThere) << '\n'
            << QStringLiteral("Konflikte gelöst: %1").arg(report.conflictsResolved) << '\n';
        for (const QString &name : report.conflictsLeft)
            out << QStringLiteral("Konflikt offen gelassen: %1").arg(name) << '\n';
        for (const QString &note : report.notes)
            out << note << '\n';
        out.flush();
        return report.conflictsLeft.isEmpty() ? 0 : 1;
    });
}

} // namespace

int RunDbCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    using Run = int (*)(const Options &, QTextStream &, QTextStream &);
    static const struct
    {
        QString name;
        Run run;
        QStringList options;   // the options the command takes
    } commands[] = {
        {u"create"_s, create, {u"--schema"_s}},
        {u"schema"_s, schema, {u"--schema"_s, u"--dialect"_s}},
        {u"sql"_s, sql, {}},
        {u"count"_s, count, {u"--filter"_s}},
        {u"find"_s, find, {u"--whole"_s}},
        {u"doc"_s, doc, {u"--mode"_s}},
        {u"export"_s, exportTable, {u"--fields"_s, u"--filter"_s, u"--sep"_s}},
        {u"import"_s, importFile, {}},
        {u"backup"_s, backupTable, {}},
        {u"restore"_s, restoreTable, {}},
        {u"migrate"_s, migrate, {u"--tables"_s}},
        {u"vcard-export"_s, vcardExport, {u"--filter"_s}},
        {u"vcard-import"_s, vcardImport, {}},
        {u"letter"_s, letter, {u"--filter"_s, u"--template"_s}},
        {u"labels"_s, labels, {u"--filter"_s, u"--sheet"_s, u"--start"_s}},
        {u"carddav-sync"_s, carddavSync, {u"--user"_s, u"--conflicts"_s}},
    };
    const Options options = parseOptions(arguments.mid(1));
    if (!options.error.isEmpty()) {
        err << options.error << '\n' << Usage;
        return 2;
    }
    const QString command = arguments.value(0);
    for (const auto &entry : commands) {
        if (command != entry.name)
            continue;
        for (const QString &given : options.given) {
            if (!entry.options.contains(given)) {
                err << QStringLiteral("Die Option %1 gehört nicht zum Befehl %2.").arg(given, command) << '\n'
                    << Usage;
                return 2;
            }
        }
        return entry.run(options, out, err);
    }
    err << Usage;
    return 2;
}
