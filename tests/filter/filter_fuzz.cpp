// libFuzzer entry for filter texts: any text parses, or is refused with a
// message; one that compiles translates into SQL that SQLite accepts, with
// every value as a bound parameter.
#include "database/engines/sqlitefunctions.h"
#include "database/filter/compiledfilter.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>

namespace {

sqlite3 *database()
{
    static sqlite3 *db = [] {
        sqlite3 *opened = nullptr;
        if (sqlite3_open(":memory:", &opened) != SQLITE_OK || registerSqliteFilterFunctions(opened) != SQLITE_OK
            || sqlite3_exec(opened, "create table t (Name text, Nr double, Ok integer, Datum text, Bild blob)",
                            nullptr, nullptr, nullptr)
                   != SQLITE_OK)
            abort();
        return opened;
    }();
    return db;
}

std::optional<FilterField> resolve(const QString &name)
{
    static const QStringList names = {QStringLiteral("Name"), QStringLiteral("Nr"), QStringLiteral("Ok"),
                                      QStringLiteral("Datum"), QStringLiteral("Bild")};
    static const FilterFieldKind kinds[] = {FilterFieldKind::Text, FilterFieldKind::Number, FilterFieldKind::Boolean,
                                            FilterFieldKind::DateTime, FilterFieldKind::Other};
    const int index = int(names.indexOf(name, 0));
    if (index < 0)
        return std::nullopt;
    FilterField field;
    field.index = index;
    field.column = name;
    field.kind = kinds[index];
    return field;
}

QVariant valueAt(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Müller");
    case 1: return 3.5;
    case 2: return true;
    case 3: return QDateTime(QDate(2024, 2, 29), QTime(12, 0));
    default: return QVariant();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const FilterExpression expression = FilterExpression::parse(text);
    if (!expression.isValid() && expression.error().isEmpty())
        abort();
    const CompiledFilter filter = CompiledFilter::compile(text, resolve);
    if (!filter.isValid())
        return 0;
    (void)filter.matches(valueAt);
    for (const SqlFilterDialect dialect : {SqlFilterDialect::Sqlite, SqlFilterDialect::MySql, SqlFilterDialect::Generic}) {
        const CompiledFilter::Sql sql = filter.toSql(dialect);
        // No text of the user's reaches SQL as SQL: it holds no quote.
        if (sql.where.contains(u'\'') || sql.where.count(u'?') != sql.parameters.size())
            abort();
        if (dialect != SqlFilterDialect::Sqlite || sql.where.isEmpty())
            continue;
        const QByteArray statement = "select count(*) from t where " + sql.where.toUtf8();
        sqlite3_stmt *prepared = nullptr;
        if (sqlite3_prepare_v2(database(), statement.constData(), int(statement.size()), &prepared, nullptr) != SQLITE_OK
            || sqlite3_bind_parameter_count(prepared) != sql.parameters.size())
            abort();
        sqlite3_finalize(prepared);
    }
    return 0;
}
