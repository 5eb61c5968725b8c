#include "database/dataset/singleconditionfilter.h"

#include "database/engines/databaseerror.h"
#include "database/dataset/dataset.h"
#include "database/dataset/field.h"
#include "database/engines/engine.h"

#include <QRegularExpression>

namespace {

FilterFactory &installedFactory()
{
    static FilterFactory factory;
    return factory;
}

} // namespace

FilterFactory filterFactory()
{
    const FilterFactory &installed = installedFactory();
    return installed ? installed : FilterFactory(&parseSingleCondition);
}

void setFilterFactory(FilterFactory factory)
{
    installedFactory() = std::move(factory);
}

std::unique_ptr<RecordFilter> parseSingleCondition(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:\\[([^\\]]+)\\]|([\\w\\x{00C0}-\\x{024F}]+))\\s*(<>|<=|>=|=|<|>|\\blike\\b)\\s*(.*?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        throw DatabaseError(QStringLiteral("Der Filter '%1' ist ungültig.").arg(text));
    const QString fieldName = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    const QString opText = match.captured(3).toLower();
    QString valueText = match.captured(4);

    using Op = SingleConditionFilter::Operator;
    Op op = Op::Equal;
    if (opText == QLatin1String("<>")) op = Op::NotEqual;
    else if (opText == QLatin1String("<")) op = Op::Less;
    else if (opText == QLatin1String("<=")) op = Op::LessEqual;
    else if (opText == QLatin1String(">")) op = Op::Greater;
    else if (opText == QLatin1String(">=")) op = Op::GreaterEqual;
    else if (opText == QLatin1String("like")) op = Op::Like;

    QVariant constant;
    const bool quoted = valueText.size() >= 2
        && (valueText.startsWith(QLatin1Char('\'')) || valueText.startsWith(QLatin1Char('"')))
        && valueText.endsWith(valueText.at(0));
    if (quoted) {
        const QChar quote = valueText.at(0);
        constant = valueText.mid(1, valueText.size() - 2).replace(QString(quote) + quote, QString(quote));
    } else if (valueText.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        constant = QVariant();
    } else if (valueText.isEmpty()) {
        throw DatabaseError(QStringLiteral("Der Filter '%1' ist ungültig.").arg(text));
    } else {
        constant = valueText;
    }
    return std::make_unique<SingleConditionFilter>(fieldName, op, constant);
}

SingleConditionFilter::SingleConditionFilter(const QString &fieldName, Operator op, const QVariant &constant)
    : m_fieldName(fieldName), m_operator(op), m_constant(constant)
{
}

void SingleConditionFilter::bind(const DataSet &dataSet)
{
    const Field *field = dataSet.findField(m_fieldName);
    if (!field)
        throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden.").arg(m_fieldName));
    m_fieldIndex = field->index();
    m_fieldType = field->type();
    if (m_constant.isNull() || m_operator == Operator::Like) {
        m_bound = m_constant;
        return;
    }
    QVariant constant = m_constant;
    // Unquoted numbers in filter texts are written with a decimal point.
    if (isNumericType(m_fieldType) && constant.userType() == QMetaType::QString) {
        bool ok = false;
        const double number = constant.toString().toDouble(&ok);
        if (ok)
            constant = number;
    }
    m_bound = field->convert(constant);
}

static int typedCompare(const QVariant &left, const QVariant &right)
{
    const int leftType = left.userType();
    if (leftType == QMetaType::QString || right.userType() == QMetaType::QString) {
        return QString::compare(left.toString().toCaseFolded(), right.toString().toCaseFolded());
    }
    const QPartialOrdering order = QVariant::compare(left, right);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    const double a = left.toDouble();
    const double b = right.toDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareValues(const QVariant &left, const QVariant &right)
{
    const bool leftNull = left.isNull() || !left.isValid();
    const bool rightNull = right.isNull() || !right.isValid();
    if (leftNull || rightNull)
        return leftNull == rightNull ? 0 : (leftNull ? -1 : 1);
    return typedCompare(left, right);
}

bool likeMatches(const QString &text, const QString &pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%') || c == QLatin1Char('*'))
            expression += QLatin1String(".*");
        else if (c == QLatin1Char('_') || c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression regex(QRegularExpression::anchoredPattern(expression),
                                   QRegularExpression::CaseInsensitiveOption
                                       | QRegularExpression::DotMatchesEverythingOption);
    return regex.match(text).hasMatch();
}

bool SingleConditionFilter::compares(int order) const
{
    switch (m_operator) {
    case Operator::Equal: return order == 0;
    case Operator::NotEqual: return order != 0;
    case Operator::Less: return order < 0;
    case Operator::LessEqual: return order <= 0;
    case Operator::Greater: return order > 0;
    case Operator::GreaterEqual: return order >= 0;
    case Operator::Like: return false;
    }
    return false;
}

bool SingleConditionFilter::matches(const QVector<QVariant> &values) const
{
    Q_ASSERT(m_fieldIndex >= 0 && m_fieldIndex < values.size());
    const QVariant &value = values.at(m_fieldIndex);
    const bool valueNull = value.isNull() || !value.isValid();
    if (m_bound.isNull()) {
        // "= null" asks for empty fields, "<> null" for filled ones.
        if (m_operator == Operator::Equal || m_operator == Operator::Like)
            return valueNull;
        if (m_operator == Operator::NotEqual)
            return !valueNull;
        return false;
    }
    if (valueNull)
        return false;
    if (m_operator == Operator::Like)
        return likeMatches(localeValueText(value, m_fieldType), m_bound.toString());
    return compares(typedCompare(value, m_bound));
}

QString SingleConditionFilter::sqlCondition(const Engine &engine, QVariantList &parameters) const
{
    const QString name = engine.quoteName(m_fieldName);
    if (m_bound.isNull()) {
        if (m_operator == Operator::Equal || m_operator == Operator::Like)
            return name + QLatin1String(" IS NULL");
        if (m_operator == Operator::NotEqual)
            return name + QLatin1String(" IS NOT NULL");
        return QStringLiteral("1=0");
    }
    const bool textual = isStringType(m_fieldType) || isMemoType(m_fieldType);
    if (m_operator == Operator::Like) {
        // A pattern over a number or date reads its display text; only memory can do that.
        if (!textual)
            return QString();
        QString pattern = m_bound.toString();
        pattern.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
        parameters.append(pattern);
        return engine.foldExpression(name) + QLatin1String(" LIKE ") + engine.foldExpression(QStringLiteral("?"));
    }
    static const char *const operators[] = {"=", "<>", "<", "<=", ">", ">="};
    const QString op = QLatin1Char(' ') + QLatin1String(operators[static_cast<int>(m_operator)]) + QLatin1Char(' ');
    parameters.append(m_bound);
    if (textual)
        return engine.foldExpression(name) + op + engine.foldExpression(QStringLiteral("?"));
    return name + op + QLatin1Char('?');
}
