#include "database/dbmod/filterconditions.h"

#include "database/dataset/dataset.h"
#include "database/dataset/field.h"
#include "database/engines/databaseerror.h"
#include "database/dbmod/fieldvalues.h"
#include "database/filter/filterexpression.h"
#include "foundation/interaction.h"
#include "foundation/texts.h"

#include <cmath>

namespace {

// The days from 30 December 1899 below which a date counts as none.
constexpr qint64 EarliestDay = 100;

bool isNullWord(const QString &value)
{
    return value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

// Text wildcards as users type them become the filter's: "*" any run, "?" one.
QString toFilterWildcards(QString value)
{
    value.replace(u'*', u'%');
    value.replace(u'?', u'_');
    return value;
}

bool hasWildcard(const QString &value)
{
    return value.contains(u'%') || value.contains(u'_');
}

// A filter text that "and" can join to more without changing what it means.
QString joinable(const QString &filter)
{
    return FilterExpression::hasTopLevelOr(filter) ? u'(' + filter + u')' : filter;
}

QString condition(const QString &field, const QString &op, const QString &value)
{
    return u'[' + field + QStringLiteral("] ") + op + u' ' + value;
}

} // namespace

QString MakeFilterCond(DataSet *dataSet, const QString &field, const QString &op,
                       const QString &value, const QString &dialect)
{
    if (field.isEmpty() || op.isEmpty() || value.isEmpty() || !dataSet)
        return {};
    const QString letter = FieldTypeLetter(dataSet, field);
    QString text = QString(value).replace(u'\'', QStringLiteral("''"));
    QString oper = op;

    if (isNullWord(text)) {
        if (!dialect.isEmpty()) {
            if (oper == u"=")
                oper = QStringLiteral("is");
            else if (oper == u"<>")
                oper = QStringLiteral("is not");
        }
        return condition(field, oper, text) + u' ';
    }
    if (letter.isEmpty())
        return {};

    const bool textField = letter == u"s" || letter == u"m";
    if (textField)
        text = u'\'' + text + u'\'';
    else
        text.remove(u'*');

    if (letter == u"n") {
        // Typed as the user writes numbers ("1.234,5"); "inf" and "nan" are
        // none, nor is a number beyond a double ("1e999").
        const std::optional<QString> number = TypedNumberText(QString(value).remove(u'*'));
        bool ok = false;
        const double read = number ? number->toDouble(&ok) : 0;
        if (!ok || !std::isfinite(read))
            return {};
        // A whole number for a whole-number field goes as digits ("1.234,00" as 1234), which the field takes.
        const std::optional<qint64> whole = isIntegerType(FieldBySpec(dataSet, field)->type())
                && std::fabs(read) <= 9007199254740992.0 ? exactWholeNumber(read) : std::nullopt;
        text = whole ? QString::number(*whole) : *number;
    } else if (letter == u"b") {
        // "ja", "nein", "wahr", "0" ...; any other word is no flag.
        bool yes = false;
        try {
            yes = FieldBySpec(dataSet, field)->typedValue(text).toBool();
        } catch (const DatabaseError &) {
            return {};
        }
        if (dataSet->kind() == DataSet::Kind::Memory)
            text = yes ? QStringLiteral("-1") : QStringLiteral("0");
        else
            text = yes ? QStringLiteral("true") : QStringLiteral("false");
    } else if (letter == u"d") {
        if (!dialect.isEmpty()) {
            text = SqlDateLiteralOfText(text, true, dialect);
        } else {
            const QDateTime date = StrToDateTimeLoose(text);
            if (!date.isValid() || QDate(1899, 12, 30).daysTo(date.date()) < EarliestDay)
                return {};
            text = date.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            const int midnight = text.indexOf(QLatin1String(" 00:00:00"));
            if (midnight >= 0)
                text.remove(midnight, 9);
            text = u'\'' + text + u'\'';
        }
    }

    if (oper == u"=" && textField) {
        text = toFilterWildcards(text);
        if (hasWildcard(text))
            oper = QStringLiteral("like");
    }
    if (text.isEmpty())
        return {};
    return condition(field, oper, text) + u' ';
}

bool AddFilterCond(DataSet *dataSet, const QString &cond)
{
    if (!dataSet)
        return false;
    if (cond.isEmpty())
        return dataSet->isFiltered();
    try {
        if (!dataSet->isFiltered())
            dataSet->setFilterText(QString());
        const QString old = dataSet->filterText();
        const QString front = joinable(cond);
        if (!(dataSet->isFiltered() && old.startsWith(front))) {
            if (old.isEmpty()) {
                dataSet->setFilterText(cond);
            } else {
                // "(A) or (B)" starts and ends with a bracket and still needs its own.
                const bool enclosed = (old.startsWith(u'(') || old.endsWith(u')'))
                                      && !FilterExpression::hasTopLevelOr(old);
                dataSet->setFilterText(front + QStringLiteral(" and ")
                                       + (enclosed ? old : u'(' + old + u')'));
            }
        }
        dataSet->setFiltered(true);
    } catch (const std::exception &) {
        // The dataset keeps whatever state it reached.
    }
    return dataSet->isFiltered();
}

bool DBFieldFilter(DataSet *dataSet, const QString &field, const QString &input)
{
    if (!dataSet || !dataSet->isActive() || !dataSet->findField(field))
        return false;
    const QString previous = dataSet->isFiltered() ? dataSet->filterText() : QString();

    QString entry = input;
    if (input == u"?") {
        const QString prompt = QStringList{
            QStringLiteral("Feld: ") + field,
            QStringLiteral("= , < , > , <= , >= , <>  (Vergleich und Wert)"),
            QString(),
            QStringLiteral("leer  (Filter aufheben)"),
            QStringLiteral("+     (Filter erweitern)"),
        }.join(u'\n');
        entry.clear();
        if (!interaction().inputText(QStringLiteral("Datensatz filtern: (") + field + u')', prompt,
                                     entry))
            return false;
    }

    entry = entry.trimmed();
    const int plus = entry.indexOf(u'+');
    const bool extend = plus >= 0;
    if (extend)
        entry.remove(plus, 1);
    if (entry.isEmpty() || entry == u"*") {
        try {
            dataSet->setFiltered(false);
        } catch (const std::exception &) {
            return false;
        }
        return true;
    }

    QString op = QStringLiteral("=");
    if (entry.startsWith(u'<') || entry.startsWith(u'>') || entry.startsWith(u'=')) {
        op = entry.left(1);
        entry.remove(0, 1);
        if (entry.startsWith(u'=') || entry.startsWith(u'>')) {
            op += entry.at(0);
            entry.remove(0, 1);
        }
    }
    QString value = entry.trimmed();
    QString cond;

    const QString letter = FieldTypeLetter(dataSet, field);
    if (!isNullWord(value) && (letter == u"n" || letter == u"b")) {
        cond = MakeFilterCond(dataSet, field, op, value).trimmed();
        if (cond.isEmpty()) {
            interaction().message(InvalidValueText(value, field),
                                  Interaction::DialogType::Error, Interaction::Ok);
            return false;
        }
    } else if (!isNullWord(value)) {
        if (letter == u"s" && op == u"=") {
            if (!value.endsWith(u'*'))
                value += u'*';
            value = toFilterWildcards(value);
            if (hasWildcard(value))
                op = QStringLiteral("like");
        }
        // Quotes are doubled so that a name such as O'Brien stays one value.
        if (letter == u"s" || letter == u"d")
            value = u'\'' + value.replace(u'\'', QStringLiteral("''")) + u'\'';
    }

    if (cond.isEmpty())
        cond = condition(field, op, value);
    const QString text = extend && !previous.isEmpty() ? joinable(previous) + QStringLiteral(" and ") + cond
                                                       : cond;
    try {
        dataSet->setFilterText(text);
        dataSet->setFiltered(true);
        return true;
    } catch (const std::exception &) {
        try {
            dataSet->setFilterText(previous);
            dataSet->setFiltered(true);
        } catch (const std::exception &) {
            // The previous filter was in force before; nothing better is left.
        }
        return false;
    }
}
