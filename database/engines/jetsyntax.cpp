#include "database/engines/jetsyntax.h"

#include <QRegularExpression>

namespace JetSyntax {

namespace {

// A name as any dialect may write it: [a b], "a b", `a b` or a bare word.
QString namePattern()
{
    return QStringLiteral(R"((?:\[[^\]]+\]|"[^"]+"|`[^`]+`|[\w$]+))");
}

// The first name of a field item such as "[Name] desc".
QString leadingName(const QString &item)
{
    static const QRegularExpression first(u'^' + namePattern());
    const QRegularExpressionMatch match = first.match(item.trimmed());
    return match.hasMatch() ? unquoteName(match.captured()) : QString();
}

} // namespace

QString unquoteName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() >= 2) {
        const QChar open = trimmed.front();
        const QChar close = trimmed.back();
        if ((open == u'[' && close == u']') || (open == u'"' && close == u'"')
            || (open == u'`' && close == u'`'))
            return trimmed.mid(1, trimmed.size() - 2);
    }
    return trimmed;
}

std::optional<PrimaryIndex> parsePrimaryIndex(const QString &sql)
{
    static const QRegularExpression accessForm(
        QStringLiteral(R"(^\s*create\s+(?:unique\s+)?index\s+()") + namePattern()
            + QStringLiteral(R"()\s+on\s+()") + namePattern()
            + QStringLiteral(R"()\s*\(([^)]*)\)\s*with\s+primary\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constraintForm(
        QStringLiteral(R"(^\s*alter\s+table\s+()") + namePattern()
            + QStringLiteral(R"()\s+add\s+constraint\s+()") + namePattern()
            + QStringLiteral(R"()\s+primary\s+key\s*\(([^)]*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    PrimaryIndex index;
    QString items;
    QRegularExpressionMatch match = accessForm.match(sql);
    if (match.hasMatch()) {
        index.name = unquoteName(match.captured(1));
        index.table = unquoteName(match.captured(2));
    } else if ((match = constraintForm.match(sql)).hasMatch()) {
        index.table = unquoteName(match.captured(1));
        index.name = unquoteName(match.captured(2));
    } else {
        return std::nullopt;
    }
    const QStringList fields = match.captured(3).split(u',');
    for (const QString &item : fields) {
        const QString name = leadingName(item);
        if (!name.isEmpty())
            index.fields.append(name);
    }
    if (index.fields.isEmpty())
        return std::nullopt;
    return index;
}

QString adaptCreateTable(const QString &sql)
{
    static const QRegularExpression createTable(QStringLiteral(R"(^\s*create\s+table\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const qsizetype open = sql.indexOf(u'(');
    if (open < 0 || !createTable.match(sql).hasMatch())
        return sql;

    static const QRegularExpression counter(
        QStringLiteral(R"(([(,]\s*)") + namePattern()
            + QStringLiteral(R"(\s+)(?:autoincrement|counter)\b(?:\s*\(\s*\d+\s*,\s*\d+\s*\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    // SQLite gives "memo" numeric affinity, which turns a memo "0123" into 123.
    static const QRegularExpression memo(QStringLiteral(R"(([(,]\s*)") + namePattern() + QStringLiteral(R"(\s+)memo\b(?!\s+text))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString body = sql.mid(open);
    body.replace(counter, QStringLiteral("\\1integer primary key autoincrement"));
    body.replace(memo, QStringLiteral("\\1memo text"));
    return sql.left(open) + body;
}

DeclaredType parseDeclaredType(const QString &declared)
{
    DeclaredType type;
    const QString text = declared.trimmed();
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u'(' && !text.at(end).isSpace())
        ++end;
    type.word = text.left(end).toLower();
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')', open);
    if (open >= 0 && close > open) {
        const QStringList numbers = text.mid(open + 1, close - open - 1).split(u',');
        bool ok = false;
        const int size = numbers.value(0).trimmed().toInt(&ok);
        if (ok)
            type.size = size;
        const int precision = numbers.value(1).trimmed().toInt(&ok);
        if (ok)
            type.precision = precision;
    }
    return type;
}

ColumnInfo declaredColumn(const QString &name, const QString &declared)
{
    const DeclaredType type = parseDeclaredType(declared);
    ColumnInfo info;
    info.name = name;
    info.declaredType = type.word;
    info.size = type.size;
    info.precision = type.precision;
    return info;
}

} // namespace JetSyntax
