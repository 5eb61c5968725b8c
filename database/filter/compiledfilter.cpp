#include "database/filter/compiledfilter.h"

#include "database/filter/textmatch.h"
#include "foundation/texts.h"

#include <QCoreApplication>


struct CompiledFilter::Node
{
    enum class Kind { And, Or, Not, IsNull, Compare };
    // How a comparison is made; chosen from the field's kind and the operator.
    enum class Mode { Text, Like, Number, Boolean, DateTime };

    Kind kind = Kind::Compare;
    std::vector<int> children;   // And, Or: the terms of the chain; Not: one
    FilterField field;
    FilterNode::Operator op = FilterNode::Operator::Equal;
    bool negated = false;
    Mode mode = Mode::Text;
    QVariant operand;  // QString, double, bool or QDateTime after conversion
};

namespace {

enum class Truth { False, True, Unknown };

Truth fromBool(bool value)
{
    return value ? Truth::True : Truth::False;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("CompiledFilter", text);
}

QDateTime toDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    // The stored forms first, then dates as the fields read them.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz",
                               "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                               "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    return StrToDateTimeLoose(text);
}

std::optional<double> toNumber(const QString &text)
{
    QString normalized = text.trimmed();
    if (!normalized.contains(u'.'))
        normalized.replace(u',', u'.');
    bool ok = false;
    const double value = normalized.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<bool> toBoolean(const FilterNode::Literal &literal)
{
    using Kind = FilterNode::Literal::Kind;
    switch (literal.kind) {
    case Kind::Boolean:
        return literal.boolean;
    case Kind::Number:
        return literal.number != 0;
    case Kind::Text: {
        const QString text = literal.text.trimmed().toLower();
        if (text == u"true" || text == u"-1" || text == u"1" || text == u"ja" || text == u"yes")
            return true;
        if (text == u"false" || text == u"0" || text == u"nein" || text == u"no" || text.isEmpty())
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The operand of a comparison in its field's kind; invalid when it cannot be
// converted, with error set when the field said why.
QVariant convertOperand(const FilterNode::Literal &literal, const FilterField &field, bool like, QString &error)
{
    using Kind = FilterNode::Literal::Kind;
    const FilterFieldKind kind = field.kind;
    if (like || kind == FilterFieldKind::Text)
        return literal.text;
    const bool written = literal.kind == Kind::Text || literal.kind == Kind::Number;
    if (field.read && written && (kind == FilterFieldKind::Number || kind == FilterFieldKind::DateTime)) {
        const QVariant value = field.read(literal.text, error);
        return kind == FilterFieldKind::DateTime && value.isValid() ? QVariant(toDateTime(value)) : value;
    }
    switch (kind) {
    case FilterFieldKind::Number:
        if (literal.kind == Kind::Number)
            return literal.number;
        if (literal.kind == Kind::Boolean)
            return literal.boolean ? 1.0 : 0.0;
        if (literal.kind == Kind::Text) {
            if (const auto number = toNumber(literal.text))
                return *number;
        }
        return {};
    case FilterFieldKind::Boolean:
        if (const auto flag = toBoolean(literal))
            return *flag;
        return {};
    case FilterFieldKind::DateTime: {
        const QDateTime value = literal.kind == Kind::Date ? literal.date
                                : literal.kind == Kind::Text ? toDateTime(literal.text)
                                                             : QDateTime();
        return value.isValid() ? QVariant(value) : QVariant();
        }
    default:
        return {};
    }
}

bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Three-way order of two numbers, exact for whole numbers beyond the 53
// bits of a double; nullopt when value is no number.
std::optional<int> compareNumbers(const QVariant &value, const QVariant &operand)
{
    if (isWholeNumber(value) && isWholeNumber(operand)) {
        const qlonglong a = value.toLongLong();
        const qlonglong b = operand.toLongLong();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    bool ok = false;
    const double a = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double b = operand.toDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
}

template<typename T>
bool compareWith(FilterNode::Operator op, const T &a, const T &b)
{
    using Op = FilterNode::Operator;
    switch (op) {
    case Op::Equal:
        return a == b;
    case Op::NotEqual:
        return !(a == b);
    case Op::Less:
        return a < b;
    case Op::Greater:
        return b < a;
    case Op::LessEqual:
        return !(b < a);
    case Op::GreaterEqual:
        return !(a < b);
    default:
        return false;
    }
}

// Text of a value as SQLite's CAST(x AS TEXT) writes it, for "like" on
// fields that hold no text.
QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<qint64>(number)))
            return QString::number(static_cast<qint64>(number)) + QStringLiteral(".0");
        return QString::number(number, 'g', 15);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

const char *sqlOperator(FilterNode::Operator op)
{
    using Op = FilterNode::Operator;
    switch (op) {
    case Op::Equal:
        return " = ";
    case Op::NotEqual:
        return " <> ";
    case Op::Less:
        return " < ";
    case Op::Greater:
        return " > ";
    case Op::LessEqual:
        return " <= ";
    case Op::GreaterEqual:
        return " >= ";
    default:
        return " = ";
    }
}

// A chain of terms joined by op. SQLite builds a long chain into an
// expression as deep as it is long and refuses one deeper than 1000, so a
// long chain is joined in bracketed blocks, which keeps every step shallow.
QString joinChain(QStringList terms, const QString &op)
{
    constexpr int Block = 32;
    while (terms.size() > Block) {
        QStringList blocks;
        blocks.reserve(terms.size() / Block + 1);
        for (qsizetype at = 0; at < terms.size(); at += Block)
            blocks.append(u'(' + terms.mid(at, Block).join(op) + u')');
        terms = std::move(blocks);
    }
    return terms.join(op);
}

QString quoteIdentifier(const QString &name, SqlFilterDialect dialect)
{
    if (dialect == SqlFilterDialect::MySql)
        return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

CompiledFilter::CompiledFilter() = default;
CompiledFilter::~CompiledFilter() = default;
CompiledFilter::CompiledFilter(CompiledFilter &&) noexcept = default;
CompiledFilter &CompiledFilter::operator=(CompiledFilter &&) noexcept = default;

CompiledFilter CompiledFilter::compile(const QString &text, const FilterFieldResolver &resolver)
{
    const FilterExpression expression = FilterExpression::parse(text);
    if (!expression.isValid()) {
        CompiledFilter filter;
        filter.m_error = expression.error();
        return filter;
    }
    return compile(expression, resolver);
}

CompiledFilter CompiledFilter::compile(const FilterExpression &expression,
                                       const FilterFieldResolver &resolver)
{
    CompiledFilter filter;
    if (!expression.isValid()) {
        filter.m_error = expression.error();
        return filter;
    }
    if (expression.isEmpty())
        return filter;

    std::function<int(const FilterNode &)> add = [&](const FilterNode &source) -> int {
        const int index = static_cast<int>(filter.m_nodes.size());
        filter.m_nodes.emplace_back();
        Node node;
        switch (source.kind) {
        case FilterNode::Kind::And:
        case FilterNode::Kind::Or:
        case FilterNode::Kind::Not:
            node.kind = source.kind == FilterNode::Kind::And  ? Node::Kind::And
                        : source.kind == FilterNode::Kind::Or ? Node::Kind::Or
                                                              : Node::Kind::Not;
            node.children.reserve(source.children.size());
            for (const std::unique_ptr<FilterNode> &child : source.children)
                node.children.push_back(add(*child));
            break;
        case FilterNode::Kind::IsNull:
        case FilterNode::Kind::Compare: {
            const std::optional<FilterField> field = resolver(source.field);
            if (!field) {
                if (filter.m_error.isEmpty())
                    filter.m_error = tr("Feld \"%1\" nicht gefunden").arg(source.field);
                break;
            }
            node.field = *field;
            if (source.kind == FilterNode::Kind::IsNull) {
                node.kind = Node::Kind::IsNull;
                node.negated = source.negated;
                break;
            }
            const bool like = source.op == FilterNode::Operator::Like
                              || source.op == FilterNode::Operator::NotLike;
            node.op = source.op;
            QString refusal;
            node.operand = convertOperand(source.value, *field, like, refusal);
            if (!node.operand.isValid()) {
                if (filter.m_error.isEmpty())
                    filter.m_error = !refusal.isEmpty() ? refusal
                                                        : tr("Der Wert \"%1\" passt nicht zum Feld \"%2\"")
                                                              .arg(source.value.text, source.field);
                break;
            }
            node.kind = Node::Kind::Compare;
            if (like)
                node.mode = Node::Mode::Like;
            else if (field->kind == FilterFieldKind::Number)
                node.mode = Node::Mode::Number;
            else if (field->kind == FilterFieldKind::Boolean)
                node.mode = Node::Mode::Boolean;
            else if (field->kind == FilterFieldKind::DateTime)
                node.mode = Node::Mode::DateTime;
            else
                node.mode = Node::Mode::Text;
            break;
        }
        }
        filter.m_nodes[index] = std::move(node);
        return index;
    };
    add(*expression.root());
    if (!filter.m_error.isEmpty())
        filter.m_nodes.clear();
    return filter;
}

bool CompiledFilter::matches(const std::function<QVariant(int)> &valueAt) const
{
    if (m_nodes.empty())
        return true;
    std::function<Truth(int)> eval = [&](int index) -> Truth {
        const Node &node = m_nodes[index];
        switch (node.kind) {
        case Node::Kind::And:
        case Node::Kind::Or: {
            // One term decides the chain: false for "and", true for "or";
            // an unknown term leaves it unknown unless one decides it.
            const Truth deciding = node.kind == Node::Kind::And ? Truth::False : Truth::True;
            Truth result = node.kind == Node::Kind::And ? Truth::True : Truth::False;
            for (const int child : node.children) {
                const Truth term = eval(child);
                if (term == deciding)
                    return deciding;
                if (term == Truth::Unknown)
                    result = Truth::Unknown;
            }
            return result;
        }
        case Node::Kind::Not: {
            const Truth a = eval(node.children.front());
            return a == Truth::Unknown ? a : fromBool(a == Truth::False);
        }
        case Node::Kind::IsNull: {
            const bool isNull = valueAt(node.field.index).isNull();
            return fromBool(isNull != node.negated);
        }
        case Node::Kind::Compare:
            break;
        }
        const QVariant value = valueAt(node.field.index);
        if (value.isNull())
            return Truth::Unknown;
        switch (node.mode) {
        case Node::Mode::Like: {
            const bool match = TextMatch::like(valueText(value), node.operand.toString());
            return fromBool(match == (node.op == FilterNode::Operator::Like));
        }
        case Node::Mode::Text:
            return fromBool(compareWith(node.op, TextMatch::compare(value.toString(),
                                                                    node.operand.toString()), 0));
        case Node::Mode::Number: {
            const std::optional<int> order = compareNumbers(value, node.operand);
            return order ? fromBool(compareWith(node.op, *order, 0)) : Truth::False;
        }
        case Node::Mode::Boolean:
            return fromBool(compareWith(node.op, int(value.toBool()), int(node.operand.toBool())));
        case Node::Mode::DateTime: {
            const QDateTime date = toDateTime(value);
            return date.isValid() ? fromBool(compareWith(node.op, date, node.operand.toDateTime()))
                                  : Truth::False;
        }
        }
        return Truth::False;
    };
    return eval(0) == Truth::True;
}

CompiledFilter::Sql CompiledFilter::toSql(SqlFilterDialect dialect) const
{
    Sql sql;
    if (m_nodes.empty())
        return sql;
    const bool mysql = dialect == SqlFilterDialect::MySql;
    const bool sqlite = dialect == SqlFilterDialect::Sqlite;
    // Brackets go only where SQL's precedence needs them (NOT before AND
    // before OR, as in the filter), so the statement nests no deeper than the
    // filter; a comparison keeps its own.
    const auto bracketed = [&](int child, Node::Kind parent) {
        const Node::Kind kind = m_nodes[child].kind;
        return (kind == Node::Kind::Or && parent != Node::Kind::Or)
               || (kind == Node::Kind::And && parent == Node::Kind::Not);
    };
    std::function<QString(int)> build = [&](int index) -> QString {
        const Node &node = m_nodes[index];
        switch (node.kind) {
        case Node::Kind::And:
        case Node::Kind::Or: {
            // Parameters are appended as the text is built: term by term.
            QStringList terms;
            terms.reserve(int(node.children.size()));
            for (const int child : node.children) {
                const QString term = build(child);
                terms.append(bracketed(child, node.kind) ? u'(' + term + u')' : term);
            }
            return joinChain(terms, node.kind == Node::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        }
        case Node::Kind::Not: {
            const int child = node.children.front();
            const QString term = build(child);
            return QStringLiteral("NOT ") + (bracketed(child, node.kind) ? u'(' + term + u')' : term);
        }
        case Node::Kind::IsNull:
            return u'(' + quoteIdentifier(node.field.column, dialect)
                   + (node.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        case Node::Kind::Compare:
            break;
        }
        const QString column = quoteIdentifier(node.field.column, dialect);
        const QString op = QString::fromLatin1(sqlOperator(node.op));
        switch (node.mode) {
        case Node::Mode::Like: {
            const bool negate = node.op == FilterNode::Operator::NotLike;
            QString pattern = node.operand.toString();
            QString test;
            if (sqlite) {
                const QString text = node.field.kind == FilterFieldKind::Text
                                         ? column
                                         : QStringLiteral("CAST(") + column + QStringLiteral(" AS TEXT)");
                test = QStringLiteral("vlm_like(") + text + QStringLiteral(", ?)");
            } else if (mysql) {
                // Backslash escapes in MySQL patterns; the filter knows no escapes.
                pattern.replace(u'\\', QStringLiteral("\\\\"));
                test = QStringLiteral("LOWER(") + column
                       + QStringLiteral(") LIKE LOWER(?) COLLATE utf8mb4_bin");
            } else {
                test = QStringLiteral("LOWER(") + column + QStringLiteral(") LIKE LOWER(?)");
            }
            sql.parameters.append(pattern);
            return (negate ? QStringLiteral("(NOT ") : QStringLiteral("(")) + test + u')';
        }
        case Node::Mode::Text:
            sql.parameters.append(node.operand.toString());
            if (sqlite)
                return u'(' + column + op + QStringLiteral("? COLLATE VLMNOCASE)");
            if (mysql)
                return QStringLiteral("(LOWER(") + column + u')' + op
                       + QStringLiteral("LOWER(?) COLLATE utf8mb4_bin)");
            return QStringLiteral("(LOWER(") + column + u')' + op + QStringLiteral("LOWER(?))");
        case Node::Mode::Number:
            sql.parameters.append(node.operand);
            return u'(' + column + op + QStringLiteral("?)");
        case Node::Mode::Boolean:
            // PostgreSQL keeps a boolean of its own, which no number compares with.
            if (dialect == SqlFilterDialect::PostgreSql) {
                sql.parameters.append(node.operand.toBool());
                return u'(' + column + op + QStringLiteral("?)");
            }
            // Stored true may be 1 or -1.
            sql.parameters.append(node.operand.toBool() ? 1 : 0);
            return QStringLiteral("((") + column + QStringLiteral(" <> 0)") + op + QStringLiteral("?)");
        case Node::Mode::DateTime:
            if (sqlite) {
                sql.parameters.append(
                    node.operand.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                return QStringLiteral("(julianday(") + column + u')' + op
                       + QStringLiteral("julianday(?))");
            }
            sql.parameters.append(node.operand.toDateTime());
            return u'(' + column + op + QStringLiteral("?)");
        }
        return QStringLiteral("(1 = 0)");
    };
    sql.where = build(0);
    return sql;
}
