#include "database/engines/sqlitefunctions.h"
#include "database/filter/compiledfilter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

struct Row
{
    QVariant id, name, rating, flag, birthday, note;
};

// One small table, held both in memory and in a real SQLite file, so that
// each filter can be run through both paths.
class FilterPaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QByteArray path = m_dir.filePath(QStringLiteral("f.db")).toUtf8();
        ASSERT_EQ(sqlite3_open(path.constData(), &m_db), SQLITE_OK);
        ASSERT_EQ(registerSqliteFilterFunctions(m_db), SQLITE_OK);
        exec("create table t (Id integer primary key, Name varchar(40), Rating float, "
             "Flag logical, Birthday datetime, Note text)");
        m_rows = {
            {1, QStringLiteral("Müller"), 12.0, true, QStringLiteral("2012-12-24 00:00:00"), QStringLiteral("a")},
            {2, QStringLiteral("MEIER"), 5.5, false, QStringLiteral("1980-01-02 10:30:00"), QVariant()},
            {3, QStringLiteral("Meierhans"), QVariant(), true, QVariant(), QStringLiteral("")},
            {4, QStringLiteral("O'Brien"), 100.0, false, QStringLiteral("2024-03-05 14:30:00"), QStringLiteral("x")},
            {5, QVariant(), 0.0, QVariant(), QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("b")},
            {6, QStringLiteral("äbc_%"), -3.0, true, QStringLiteral("1899-12-30 00:00:00"), QStringLiteral("c")},
        };
        sqlite3_stmt *insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_db, "insert into t values (?,?,?,?,?,?)", -1, &insert, nullptr),
                  SQLITE_OK);
        for (const Row &row : m_rows) {
            const QVariant values[] = {row.id, row.name, row.rating, row.flag, row.birthday, row.note};
            for (int i = 0; i < 6; ++i)
                bind(insert, i + 1, values[i]);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    void TearDown() override { sqlite3_close(m_db); }

    static std::optional<FilterField> resolve(const QString &name)
    {
        static const struct { const char *name; FilterFieldKind kind; } fields[] = {
            {"Id", FilterFieldKind::Number},       {"Name", FilterFieldKind::Text},
            {"Rating", FilterFieldKind::Number},   {"Flag", FilterFieldKind::Boolean},
            {"Birthday", FilterFieldKind::DateTime}, {"Note", FilterFieldKind::Text},
        };
        for (int i = 0; i < 6; ++i) {
            if (name.compare(QLatin1String(fields[i].name), Qt::CaseInsensitive) == 0)
                return FilterField{i, QString::fromLatin1(fields[i].name), fields[i].kind, {}};
        }
        return std::nullopt;
    }

    QList<int> inMemory(const CompiledFilter &filter) const
    {
        QList<int> ids;
        for (const Row &row : m_rows) {
            const QVariant values[] = {row.id, row.name, row.rating, row.flag, row.birthday, row.note};
            if (filter.matches([&](int index) { return values[index]; }))
                ids.append(row.id.toInt());
        }
        return ids;
    }

    QList<int> inSqlite(const CompiledFilter &filter) const
    {
        const CompiledFilter::Sql sql = filter.toSql(SqlFilterDialect::Sqlite);
        QString statement = QStringLiteral("select Id from t");
        if (!sql.where.isEmpty())
            statement += QStringLiteral(" where ") + sql.where;
        statement += QStringLiteral(" order by Id");
        sqlite3_stmt *select = nullptr;
        const QByteArray utf8 = statement.toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(m_db, utf8.constData(), -1, &select, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db) << " in " << utf8.constData();
        for (int i = 0; i < sql.parameters.size(); ++i)
            bind(select, i + 1, sql.parameters[i]);
        QList<int> ids;
        while (sqlite3_step(select) == SQLITE_ROW)
            ids.append(sqlite3_column_int(select, 0));
        sqlite3_finalize(select);
        return ids;
    }

    static void bind(sqlite3_stmt *statement, int index, const QVariant &value)
    {
        if (value.isNull()) {
            sqlite3_bind_null(statement, index);
        } else if (value.typeId() == QMetaType::Double) {
            sqlite3_bind_double(statement, index, value.toDouble());
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool) {
            sqlite3_bind_int(statement, index, value.toInt());
        } else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }

    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK); }

    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
    QList<Row> m_rows;
};

} // namespace

TEST_F(FilterPaths, MemoryAndSqliteSelectTheSameRecords)
{
    struct Case { const char *filter; QList<int> ids; } cases[] = {
        {"[Name] like 'mü%'", {1}},
        {"[Name] like 'MEI%'", {2, 3}},
        {"[Name] = 'meier'", {2}},
        {"[Name] = 'O''Brien'", {4}},
        {"[Name] <> 'meier'", {1, 3, 4, 6}},
        {"[Name] > 'm'", {1, 2, 3, 4, 6}},
        {"[Name] like '%\\_%'", {}},
        {"[Name] like 'Ä__\\_%'", {}},
        {"[Name] like 'Ä%'", {6}},
        {"[Name] not like 'm%'", {4, 6}},
        {"[Name] = null", {5}},
        {"[Name] is not null", {1, 2, 3, 4, 6}},
        {"[Note] = ''", {3}},
        {"[Note] is null", {2}},
        {"[Rating] > 12", {4}},
        {"[Rating] >= 12", {1, 4}},
        {"[Rating] = '5,5'", {2}},
        {"not [Rating] > 0", {5, 6}},
        {"[Flag] = true", {1, 3, 6}},
        {"[Flag] = -1", {1, 3, 6}},
        {"[Flag] = 0", {2, 4}},
        {"[Flag] <> 'ja'", {2, 4}},
        {"[Birthday] = '24.12.2012'", {1}},
        {"[Birthday] = #2012-12-24#", {1}},
        {"[Birthday] >= 2024-03-05", {4, 5}},
        {"[Birthday] < #2024-03-05 14:30:00#", {1, 2, 5, 6}},
        {"[Id] like '1%'", {1}},
        {"[Name] like 'm%' and ([Rating] > 10 or [Note] is null)", {1, 2}},
        {"[Name] like 'm%' or [Flag] = true and [Rating] < 0", {1, 2, 3, 6}},
        {"id = 3 OR name = 'müller'", {1, 3}},
        {"", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto &c : cases) {
        const CompiledFilter filter = CompiledFilter::compile(QString::fromUtf8(c.filter), resolve);
        ASSERT_TRUE(filter.isValid()) << c.filter << ": " << filter.error().toStdString();
        EXPECT_EQ(inMemory(filter), c.ids) << "memory: " << c.filter;
        EXPECT_EQ(inSqlite(filter), c.ids) << "sqlite: " << c.filter;
    }
}

TEST_F(FilterPaths, UserTextNeverBecomesSql)
{
    const CompiledFilter filter = CompiledFilter::compile(
        QStringLiteral("[Name] = 'x'' or 1=1; drop table t; --'"), resolve);
    ASSERT_TRUE(filter.isValid());
    const CompiledFilter::Sql sql = filter.toSql(SqlFilterDialect::Sqlite);
    EXPECT_FALSE(sql.where.contains(QStringLiteral("drop")));
    EXPECT_EQ(sql.parameters, QVariantList{QStringLiteral("x' or 1=1; drop table t; --")});
    EXPECT_TRUE(inSqlite(filter).isEmpty());
    EXPECT_EQ(inSqlite(CompiledFilter::compile(QString(), resolve)).size(), 6);
}

TEST_F(FilterPaths, UnknownFieldsAndUnfitValuesAreRefused)
{
    struct Case { const char *filter; const char *named; } cases[] = {
        {"[Nope] = 1", "Nope"},
        {"[Rating] = 'abc'", "abc"},
        {"[Birthday] = 'kein Datum'", "Birthday"},
        {"[Flag] = 'vielleicht'", "Flag"},
        {"[Name] = 'a' and [Rating] > 'x'", "Rating"},
    };
    for (const auto &c : cases) {
        const CompiledFilter filter = CompiledFilter::compile(QString::fromUtf8(c.filter), resolve);
        EXPECT_FALSE(filter.isValid()) << c.filter;
        EXPECT_TRUE(filter.error().contains(QString::fromUtf8(c.named))) << c.filter;
        EXPECT_TRUE(filter.isEmpty()) << c.filter;
    }
}

// Long flat chains and deep "not"s select the same records both ways: no
// recursion over the terms, and brackets only where precedence needs them.
TEST_F(FilterPaths, LongChainsAndDeepNegationRunBothWays)
{
    const auto chain = [](int terms, const char *op, const QString &last) {
        QStringList parts;
        for (int i = 0; i < terms - 1; ++i)
            parts.append(QStringLiteral("[Rating] = %1").arg(1000 + i));
        parts.append(last);
        return parts.join(QString::fromLatin1(op));
    };
    const auto nots = [](int count, const QString &term) {
        QString text = term;
        for (int i = 0; i < count; ++i)
            text = (i % 2 ? QStringLiteral("not (") : QStringLiteral("not ")) + text + (i % 2 ? u")" : u"");
        return text;
    };
    struct Case { QString filter; QList<int> ids; } cases[] = {
        {chain(10000, " or ", QStringLiteral("[Name] like 'mei%'")), {2, 3}},
        {chain(90, " or ", QStringLiteral("[Rating] = 12")), {1}},
        {QStringLiteral("[Id] > 0 and ") + chain(10000, " or ", QStringLiteral("[Rating] < 0")), {6}},
        {QStringLiteral("([Id] > 1 or [Id] < 1) and not ([Id] = 2 or [Id] = 4) and [Flag] = true"), {3, 6}},
        {QStringLiteral("[Id] = 1 or [Id] = 2 and [Flag] = true"), {1}},
        {QStringLiteral("not [Id] = 1 and [Id] < 3"), {2}},
        {nots(46, QStringLiteral("[Id] = 4")), {4}},
        {nots(FilterExpression::MaxNesting - 1, QStringLiteral("[Id] = 4")), {1, 2, 3, 5, 6}},
        {nots(FilterExpression::MaxNesting - 1, QStringLiteral("([Id] = 4 or [Id] = 5)")), {1, 2, 3, 6}},
    };
    for (const Case &c : cases) {
        const CompiledFilter filter = CompiledFilter::compile(c.filter, resolve);
        ASSERT_TRUE(filter.isValid()) << filter.error().left(200).toStdString();
        EXPECT_EQ(inMemory(filter), c.ids) << c.filter.left(80).toStdString();
        EXPECT_EQ(inSqlite(filter), c.ids) << c.filter.left(80).toStdString();
    }
    // Only the brackets precedence needs, around the comparisons' own.
    EXPECT_EQ(CompiledFilter::compile(QStringLiteral("not ([Id] = 1 or [Id] = 2) and ([Id] = 3 or [Id] = 4)"), resolve)
                  .toSql(SqlFilterDialect::Generic)
                  .where,
              QStringLiteral("NOT ((\"Id\" = ?) OR (\"Id\" = ?)) AND ((\"Id\" = ?) OR (\"Id\" = ?))"));
}

TEST(CompiledFilterSql, ServerDialectsFoldCaseThemselves)
{
    const auto resolve = [](const QString &name) -> std::optional<FilterField> {
        return FilterField{0, name, FilterFieldKind::Text, {}};
    };
    const CompiledFilter filter = CompiledFilter::compile(QStringLiteral("[Na`me] like 'a\\b%'"), resolve);
    const CompiledFilter::Sql mysql = filter.toSql(SqlFilterDialect::MySql);
    EXPECT_EQ(mysql.where, QStringLiteral("(LOWER(`Na``me`) LIKE LOWER(?) COLLATE utf8mb4_bin)"));
    EXPECT_EQ(mysql.parameters, QVariantList{QStringLiteral("a\\\\b%")});
    EXPECT_EQ(filter.toSql(SqlFilterDialect::Generic).where,
              QStringLiteral("(LOWER(\"Na`me\") LIKE LOWER(?))"));
}
