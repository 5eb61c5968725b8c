#include "foundation/systemtexts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

struct Wording
{
    const char *original;  // "%1" stands for a name inside the text
    const char *german;
};

// SQLite's result texts and messages, then the system's (strerror).
constexpr Wording Wordings[] = {
    {"database is locked", "Die Datenbank ist gesperrt"},
    {"database table is locked", "Die Tabelle ist gesperrt"},
    {"attempt to write a readonly database", "Die Datenbank ist schreibgeschützt"},
    {"unable to open database file", "Die Datenbankdatei kann nicht geöffnet werden"},
    {"file is not a database", "Die Datei ist keine Datenbank"},
    {"database disk image is malformed", "Die Datenbankdatei ist beschädigt"},
    {"database or disk is full", "Die Datenbank oder der Datenträger ist voll"},
    {"disk I/O error", "Ein- und Ausgabefehler des Datenträgers"},
    {"parser stack overflow", "Die Anweisung ist zu tief verschachtelt"},
    {"out of memory", "Nicht genügend Arbeitsspeicher"},
    {"interrupted", "Abgebrochen"},
    {"string or blob too big", "Text oder Binärdaten zu groß"},
    {"too many SQL variables", "Zu viele Parameter in der Anweisung"},
    {"datatype mismatch", "Der Datentyp passt nicht"},
    {"constraint failed", "Eine Bedingung der Tabelle ist verletzt"},
    {"authorization denied", "Zugriff verweigert"},
    {"incomplete input", "Die Anweisung ist unvollständig"},
    {"no such table: %1", "Tabelle nicht vorhanden: %1"},
    {"no such column: %1", "Feld nicht vorhanden: %1"},
    {"table %1 already exists", "Die Tabelle %1 gibt es schon"},
    {"near \"%1\": syntax error", "Syntaxfehler bei \"%1\""},
    {"UNIQUE constraint failed: %1", "Der Wert ist schon vorhanden: %1"},
    {"NOT NULL constraint failed: %1", "Ein Wert fehlt: %1"},
    {"Permission denied", "Zugriff verweigert"},
    {"Is a directory", "Das ist ein Ordner"},
    {"Not a directory", "Das ist kein Ordner"},
    {"No such file or directory", "Datei oder Ordner nicht gefunden"},
    {"No space left on device", "Kein Platz mehr auf dem Datenträger"},
    {"Read-only file system", "Das Dateisystem ist schreibgeschützt"},
    {"File exists", "Die Datei gibt es schon"},
    {"Directory not empty", "Der Ordner ist nicht leer"},
    {"Too many open files", "Zu viele offene Dateien"},
    {"File name too long", "Der Dateiname ist zu lang"},
    {"Disk quota exceeded", "Der zugeteilte Speicherplatz ist aufgebraucht"},
    {"Input/output error", "Ein- und Ausgabefehler"},
    {"Operation not permitted", "Vorgang nicht erlaubt"},
    {"Device or resource busy", "Gerät oder Datei ist belegt"},
    {"File too large", "Die Datei ist zu groß"},
    {"file to open is a directory", "Das ist ein Ordner"},
};

QRegularExpression patternOf(const QString &original)
{
    QStringList parts = original.split("%1"_L1);
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    return QRegularExpression(u'^' + parts.join("(.+)"_L1) + u'$');
}

} // namespace

QString SystemTextInGerman(const QString &text)
{
    static const QList<QPair<QRegularExpression, QString>> table = [] {
        QList<QPair<QRegularExpression, QString>> compiled;
        for (const Wording &wording : Wordings)
            compiled.append({patternOf(QString::fromUtf8(wording.original)), QString::fromUtf8(wording.german)});
        return compiled;
    }();
    for (const auto &[pattern, german] : table) {
        const QRegularExpressionMatch match = pattern.match(text);
        if (match.hasMatch())
            return QString(german).replace("%1"_L1, match.captured(1)) + " ("_L1 + text + u')';
    }
    return text;
}
