#pragma once

#include <QString>
#include <QStringList>

// Reading the line-oriented schema text: sections, field lines, index lines.
namespace SchemaText {

// The lines of section "[name]": the header is found whatever its letter
// case; the section runs to the next line whose very first character is "["
// or to the end. Empty when the section is missing.
QStringList section(const QStringList &text, const QString &name);

struct FieldLine
{
    QString name;
    QString type;
    QString size;
    QString options;
};

// False when the line defines no field (empty or comment only).
bool parseFieldLine(const QString &line, FieldLine &field);

struct IndexLine
{
    QString name;
    QString kind;
    QStringList fields;    // trimmed, empty items dropped, "Name desc" kept whole
};

IndexLine parseIndexLine(const QString &line);

} // namespace SchemaText
