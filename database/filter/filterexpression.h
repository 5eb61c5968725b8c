#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// A dataset filter text parsed into a tree. The accepted forms:
//   [Field] op value      op: = <> != < > <= >= like, not like
//   [Field] is null / is not null, [Field] = null / <> null
//   value: number, 'text' ('' inside for one quote), true, false, null,
//          #yyyy-mm-dd hh:nn:ss# or an unquoted yyyy-mm-dd date
//   conditions joined by and / or, negated by not, grouped by parentheses.
// Fields may also be written without brackets when their name is a plain word.
//
// A chain of terms joined by one operator is one node with a child per term,
// so the tree is only as deep as the text nests brackets and "not"s, which
// parse() limits: walking it never runs deep, whatever the number of terms.
class FilterNode
{
public:
    enum class Kind { And, Or, Not, Compare, IsNull };
    enum class Operator { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like, NotLike };

    struct Literal
    {
        enum class Kind { Number, Text, Boolean, Date, Null };
        Kind kind = Kind::Null;
        double number = 0;
        QString text;
        bool boolean = false;
        QDateTime date;
    };

    Kind kind = Kind::Compare;
    std::vector<std::unique_ptr<FilterNode>> children;   // And, Or: two or more; Not: one
    QString field;                      // Compare, IsNull
    Operator op = Operator::Equal;      // Compare
    Literal value;                      // Compare
    bool negated = false;               // IsNull: "is not null"
};

class FilterExpression
{
public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    // An empty or blank text gives an expression that every record passes.
    // On a syntax error the result is invalid and error() says where and why.
    static FilterExpression parse(const QString &text);

    // Brackets and "not"s nested deeper than this are refused before they
    // can exhaust the stack.
    static constexpr int MaxDepth = 200;
    // "not"s and bracketed chains nested deeper than this are refused too,
    // so that every filter accepted also fits the SQL parsers it goes to.
    static constexpr int MaxNesting = 64;
    // A filter of more comparisons than this is refused.
    static constexpr int MaxTerms = 20000;
    // Whether text joins terms by "or" outside any brackets, so that it must
    // be bracketed before "and" joins it to more. True for a text that is no
    // filter: brackets never hurt there.
    static bool hasTopLevelOr(const QString &text);

    bool isValid() const { return m_error.isEmpty(); }
    bool isEmpty() const { return !m_root; }
    QString error() const { return m_error; }
    const FilterNode *root() const { return m_root.get(); }

private:
    std::unique_ptr<FilterNode> m_root;
    QString m_error;
};
