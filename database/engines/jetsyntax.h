#pragma once

#include "database/engines/engine.h"

#include <QString>
#include <QStringList>

#include <optional>

// The Access statement forms that SQLite does not take as they stand.
namespace JetSyntax {

// "create [unique] index NAME on TABLE (FIELDS) with primary" or
// "alter table TABLE add constraint NAME primary key (FIELDS)"
struct PrimaryIndex
{
    QString name;
    QString table;
    QStringList fields;    // unquoted, in index order
};

std::optional<PrimaryIndex> parsePrimaryIndex(const QString &sql);

// A CREATE TABLE statement with columns typed "autoincrement" or "counter" made
// SQLite auto-increment keys and memo columns given text affinity; any other
// statement is returned unchanged.
QString adaptCreateTable(const QString &sql);

// A name without the quotes of any dialect: [x], "x", `x`.
QString unquoteName(const QString &name);

// Splits a declared type such as "varchar(20)", "decimal(10,2)" or
// "memo text" into its first word (lower case), size and precision.
struct DeclaredType
{
    QString word;
    int size = -1;
    int precision = -1;
};

DeclaredType parseDeclaredType(const QString &declared);

// A column named name whose type, size and precision come from its declaration.
ColumnInfo declaredColumn(const QString &name, const QString &declared);

} // namespace JetSyntax
