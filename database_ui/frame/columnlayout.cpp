#include "database_ui/frame/columnlayout.h"

QList<ColumnSpec> parseColumnSpec(const QString &text)
{
    QList<ColumnSpec> columns;
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(u':');
        ColumnSpec column{item.left(colon).trimmed(), 0};
        if (column.field.isEmpty())
            continue;
        if (colon >= 0) {
            QString digits;
            for (const QChar c : item.mid(colon + 1).trimmed()) {
                if (!c.isDigit() || digits.size() >= 6)
                    break;
                digits += c;
            }
            column.width = digits.toInt();
        }
        columns.append(column);
    }
    return columns;
}

QString columnSpecText(const QList<ColumnSpec> &columns)
{
    QStringList items;
    for (const ColumnSpec &column : columns)
        items.append(column.width > 0 ? column.field + u':' + QString::number(column.width) : column.field);
    return items.join(u',');
}

QString mergeColumnLayout(const QString &stored, const QStringList &present)
{
    QList<ColumnSpec> merged;
    for (const ColumnSpec &column : parseColumnSpec(stored)) {
        if (present.contains(column.field, Qt::CaseInsensitive))
            merged.append(column);
    }
    for (const QString &field : present) {
        const bool known = std::any_of(merged.cbegin(), merged.cend(), [&](const ColumnSpec &column) {
            return column.field.compare(field, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            merged.append({field, 0});
    }
    return columnSpecText(merged);
}
