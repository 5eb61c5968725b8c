#include "database/filter/filterexpression.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

struct SyntaxError
{
    int position;
    QString message;
};

struct Token
{
    enum class Type { End, Field, Word, Text, Number, Date, Operator, Open, Close };
    Type type = Type::End;
    QString text;
    int position = 0;
};

QDateTime parseDateLiteral(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm",
                               "yyyy-MM-dd", "d/M/yyyy HH:mm:ss", "d/M/yyyy"}) {
        const QDateTime value = QDateTime::fromString(trimmed, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    return {};
}

// How deep node's "not"s and chains nest.
int nesting(const FilterNode &node)
{
    int deepest = 0;
    for (const std::unique_ptr<FilterNode> &child : node.children)
        deepest = qMax(deepest, nesting(*child));
    return node.children.empty() ? 0 : deepest + 1;
}

class Lexer
{
public:
    explicit Lexer(const QString &text) : m_text(text) {}

    Token next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        Token token;
        token.position = m_pos + 1;
        if (m_pos >= m_text.size())
            return token;
        const QChar c = m_text[m_pos];
        if (c == u'[') {
            const int close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                throw SyntaxError{token.position, tr("\"]\" fehlt")};
            token.type = Token::Type::Field;
            token.text = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
            m_pos = close + 1;
            return token;
        }
        if (c == u'\'' || c == u'"') {
            token.type = Token::Type::Text;
            token.text = quoted(c, token.position);
            return token;
        }
        if (c == u'#') {
            const int close = m_text.indexOf(u'#', m_pos + 1);
            if (close < 0)
                throw SyntaxError{token.position, tr("\"#\" fehlt")};
            token.type = Token::Type::Date;
            token.text = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return token;
        }
        if (c == u'(' || c == u')') {
            token.type = c == u'(' ? Token::Type::Open : Token::Type::Close;
            ++m_pos;
            return token;
        }
        if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            token.type = Token::Type::Operator;
            token.text = c;
            ++m_pos;
            if (m_pos < m_text.size()
                && (m_text[m_pos] == u'=' || (c == u'<' && m_text[m_pos] == u'>'))) {
                token.text += m_text[m_pos];
                ++m_pos;
            }
            if (token.text == u"!" || token.text == u"=>")
                throw SyntaxError{token.position, tr("unbekannter Operator")};
            return token;
        }
        if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && m_pos + 1 < m_text.size()
                            && (m_text[m_pos + 1].isDigit() || m_text[m_pos + 1] == u'.'))) {
            return number(token);
        }
        if (c.isLetter() || c == u'_') {
            int end = m_pos;
            while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
                ++end;
            token.type = Token::Type::Word;
            token.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return token;
        }
        throw SyntaxError{token.position, tr("unerwartetes Zeichen \"%1\"").arg(c)};
    }

    static QString tr(const char *text) { return QCoreApplication::translate("FilterExpression", text); }

private:
    QString quoted(QChar quote, int position)
    {
        QString value;
        ++m_pos;
        while (true) {
            if (m_pos >= m_text.size())
                throw SyntaxError{position, tr("Text ohne schließendes Anführungszeichen")};
            if (m_text[m_pos] == quote) {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == quote) {
                    value += quote;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return value;
            }
            value += m_text[m_pos++];
        }
    }

    Token number(Token token)
    {
        int end = m_pos + 1;
        while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.'))
            ++end;
        // An unquoted yyyy-mm-dd date, as the Firebird literal form writes it.
        if (end - m_pos == 4 && m_text[m_pos].isDigit() && end < m_text.size()
            && m_text[end] == u'-') {
            int dateEnd = end;
            while (dateEnd < m_text.size() && (m_text[dateEnd].isDigit() || m_text[dateEnd] == u'-'))
                ++dateEnd;
            token.type = Token::Type::Date;
            token.text = m_text.mid(m_pos, dateEnd - m_pos);
            m_pos = dateEnd;
            return token;
        }
        // An exponent belongs to the number only when digits follow it.
        if (end < m_text.size() && (m_text[end] == u'e' || m_text[end] == u'E')) {
            int exponent = end + 1;
            if (exponent < m_text.size() && (m_text[exponent] == u'+' || m_text[exponent] == u'-'))
                ++exponent;
            if (exponent < m_text.size() && m_text[exponent].isDigit()) {
                while (exponent < m_text.size() && m_text[exponent].isDigit())
                    ++exponent;
                end = exponent;
            }
        }
        token.type = Token::Type::Number;
        token.text = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        return token;
    }

    const QString &m_text;
    int m_pos = 0;
};

class Parser
{
public:
    explicit Parser(const QString &text) : m_lexer(text) { advance(); }

    std::unique_ptr<FilterNode> parseAll()
    {
        auto root = parseOr(0);
        if (m_token.type != Token::Type::End)
            throw SyntaxError{m_token.position, Lexer::tr("\"%1\" unerwartet").arg(m_token.text)};
        if (nesting(*root) > FilterExpression::MaxNesting)
            throw SyntaxError{1, Lexer::tr("zu tief verschachtelt")};
        return root;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    bool isWord(const char *word) const
    {
        return m_token.type == Token::Type::Word
               && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // The terms joined by word, as one node when there are two or more.
    template <typename ParseTerm>
    std::unique_ptr<FilterNode> parseChain(FilterNode::Kind kind, const char *word, ParseTerm parseTerm)
    {
        auto first = parseTerm();
        if (!isWord(word))
            return first;
        auto chain = std::make_unique<FilterNode>();
        chain->kind = kind;
        chain->children.push_back(std::move(first));
        while (isWord(word)) {
            advance();
            chain->children.push_back(parseTerm());
        }
        return chain;
    }

    std::unique_ptr<FilterNode> parseOr(int depth)
    {
        return parseChain(FilterNode::Kind::Or, "or", [&] { return parseAnd(depth); });
    }

    std::unique_ptr<FilterNode> parseAnd(int depth)
    {
        return parseChain(FilterNode::Kind::And, "and", [&] { return parseUnary(depth); });
    }

    std::unique_ptr<FilterNode> parseUnary(int depth)
    {
        if (depth > FilterExpression::MaxDepth)
            throw SyntaxError{m_token.position, Lexer::tr("zu tief verschachtelt")};
        if (isWord("not")) {
            advance();
            auto node = std::make_unique<FilterNode>();
            node->kind = FilterNode::Kind::Not;
            node->children.push_back(parseUnary(depth + 1));
            return node;
        }
        if (m_token.type == Token::Type::Open) {
            advance();
            auto node = parseOr(depth + 1);
            if (m_token.type != Token::Type::Close)
                throw SyntaxError{m_token.position, Lexer::tr("\")\" fehlt")};
            advance();
            return node;
        }
        return parseCondition();
    }

    std::unique_ptr<FilterNode> parseCondition()
    {
        if (++m_terms > FilterExpression::MaxTerms)
            throw SyntaxError{m_token.position,
                              Lexer::tr("mehr als %1 Bedingungen").arg(FilterExpression::MaxTerms)};
        auto node = std::make_unique<FilterNode>();
        if (m_token.type == Token::Type::Field
            || (m_token.type == Token::Type::Word && !isKeyword())) {
            node->field = m_token.text;
        } else {
            throw SyntaxError{m_token.position, Lexer::tr("Feldname erwartet")};
        }
        if (node->field.isEmpty())
            throw SyntaxError{m_token.position, Lexer::tr("leerer Feldname")};
        advance();

        if (isWord("is")) {
            advance();
            node->kind = FilterNode::Kind::IsNull;
            if (isWord("not")) {
                node->negated = true;
                advance();
            }
            if (!isWord("null"))
                throw SyntaxError{m_token.position, Lexer::tr("\"null\" erwartet")};
            advance();
            return node;
        }

        node->kind = FilterNode::Kind::Compare;
        node->op = parseOperator();
        node->value = parseLiteral();
        if (node->value.kind == FilterNode::Literal::Kind::Null) {
            if (node->op != FilterNode::Operator::Equal && node->op != FilterNode::Operator::NotEqual)
                throw SyntaxError{m_token.position, Lexer::tr("null nur mit = oder <> vergleichbar")};
            node->kind = FilterNode::Kind::IsNull;
            node->negated = node->op == FilterNode::Operator::NotEqual;
        }
        return node;
    }

    bool isKeyword() const
    {
        for (const char *word : {"and", "or", "not", "like", "is", "null", "true", "false"}) {
            if (isWord(word))
                return true;
        }
        return false;
    }

    FilterNode::Operator parseOperator()
    {
        using Op = FilterNode::Operator;
        if (isWord("like")) {
            advance();
            return Op::Like;
        }
        if (isWord("not")) {
            advance();
            if (!isWord("like"))
                throw SyntaxError{m_token.position, Lexer::tr("\"like\" erwartet")};
            advance();
            return Op::NotLike;
        }
        if (m_token.type != Token::Type::Operator)
            throw SyntaxError{m_token.position, Lexer::tr("Vergleichsoperator erwartet")};
        const QString text = m_token.text;
        advance();
        if (text == u"=")
            return Op::Equal;
        if (text == u"<>" || text == u"!=")
            return Op::NotEqual;
        if (text == u"<")
            return Op::Less;
        if (text == u">")
            return Op::Greater;
        if (text == u"<=")
            return Op::LessEqual;
        if (text == u">=")
            return Op::GreaterEqual;
        throw SyntaxError{m_token.position, Lexer::tr("unbekannter Operator \"%1\"").arg(text)};
    }

    FilterNode::Literal parseLiteral()
    {
        using Kind = FilterNode::Literal::Kind;
        FilterNode::Literal literal;
        const Token token = m_token;
        switch (token.type) {
        case Token::Type::Text:
            literal.kind = Kind::Text;
            literal.text = token.text;
            break;
        case Token::Type::Number: {
            bool ok = false;
            literal.number = token.text.toDouble(&ok);
            if (!ok)
                throw SyntaxError{token.position, Lexer::tr("ungültige Zahl \"%1\"").arg(token.text)};
            literal.kind = Kind::Number;
            literal.text = token.text;
            break;
        }
        case Token::Type::Date:
            literal.kind = Kind::Date;
            literal.text = token.text;
            literal.date = parseDateLiteral(token.text);
            if (!literal.date.isValid())
                throw SyntaxError{token.position, Lexer::tr("ungültiges Datum \"%1\"").arg(token.text)};
            break;
        case Token::Type::Word:
            if (isWord("null")) {
                literal.kind = Kind::Null;
            } else if (isWord("true") || isWord("false")) {
                literal.kind = Kind::Boolean;
                literal.boolean = isWord("true");
                literal.text = literal.boolean ? QStringLiteral("true") : QStringLiteral("false");
            } else {
                throw SyntaxError{token.position, Lexer::tr("Wert erwartet statt \"%1\"").arg(token.text)};
            }
            break;
        default:
            throw SyntaxError{token.position, Lexer::tr("Wert erwartet")};
        }
        advance();
        return literal;
    }

    Lexer m_lexer;
    Token m_token;
    int m_terms = 0;
};

} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

FilterExpression FilterExpression::parse(const QString &text)
{
    FilterExpression expression;
    if (text.trimmed().isEmpty())
        return expression;
    try {
        Parser parser(text);
        expression.m_root = parser.parseAll();
    } catch (const SyntaxError &error) {
        // One arg() for all: the filter text may hold "%1" itself.
        expression.m_error = Lexer::tr("Ungültiger Filter \"%1\": %2 (Stelle %3)")
                                 .arg(text, error.message, QString::number(error.position));
    }
    return expression;
}

bool FilterExpression::hasTopLevelOr(const QString &text)
{
    try {
        Lexer lexer(text);
        int depth = 0;
        for (Token token = lexer.next(); token.type != Token::Type::End; token = lexer.next()) {
            if (token.type == Token::Type::Open)
                ++depth;
            else if (token.type == Token::Type::Close)
                --depth;
            else if (depth == 0 && token.type == Token::Type::Word
                     && token.text.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    } catch (const SyntaxError &) {
        return true;
    }
}
