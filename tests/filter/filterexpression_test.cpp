#include "database/filter/filterexpression.h"
#include "database/filter/textmatch.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FilterExpression, AcceptsTheFormsDatasetsAreGiven)
{
    const char *accepted[] = {
        "[Name] like 'Mül%' ",
        "[Name] = 'O''Brien' ",
        "[Rating] > 12",
        "[Rating] > 1e3",
        "[Rating] = 1.5E+3",
        "[Note] is not NULL",
        "[Note] <> null",
        "[Flag_Select] = -1",
        "[Flag_Select] = true",
        "[Birthday] >= #2024-03-05 14:30:00#",
        "[Birthday] = 2024-03-05",
        "[Birthday] = '24.12.2012'",
        "[A] = 1 and ([B] like 'x%' or not [C] is null)",
        "(([Name] like 'Mei%')) and [Rating] > 5",
        "Name = 'x' or Firstname <= 'y'",
        "[Name] not like '%a_'",
    };
    for (const char *text : accepted) {
        const FilterExpression expression = FilterExpression::parse(QString::fromUtf8(text));
        EXPECT_TRUE(expression.isValid()) << text << ": " << expression.error().toStdString();
        EXPECT_FALSE(expression.isEmpty()) << text;
    }
}

TEST(FilterExpression, RefusesBrokenTextWithAMessage)
{
    const char *refused[] = {
        "[Name] = 'open",  "[Name", "[Name] 'x'", "[Name] = ", "[A] = 1 and", "([A] = 1",
        "[A] = 1)",        "[A] < null", "= 5", "[A] = #no date#", "[A] = 1 [B] = 2", "[] = 1",
        "[A] => 1",     "[A] = 1e",    "[A] = 1e+",
    };
    for (const char *text : refused) {
        const FilterExpression expression = FilterExpression::parse(QString::fromUtf8(text));
        EXPECT_FALSE(expression.isValid()) << text;
        EXPECT_TRUE(expression.error().startsWith(QStringLiteral("Ungültiger Filter"))) << text;
    }
}

TEST(FilterExpression, SurvivesDeepNesting)
{
    const QString deep = QString(100000, u'(') + QStringLiteral("[A] = 1") + QString(100000, u')');
    EXPECT_FALSE(FilterExpression::parse(deep).isValid());
    EXPECT_TRUE(FilterExpression::parse(QStringLiteral("   ")).isEmpty());
}

TEST(FilterExpression, RefusesWhatIsTooLargeAsAnInvalidFilter)
{
    const auto chain = [](int terms) {
        QStringList parts;
        for (int i = 0; i < terms; ++i)
            parts.append(QStringLiteral("[A] = %1").arg(i));
        return parts.join(QStringLiteral(" and "));
    };
    const int depth = FilterExpression::MaxDepth;
    const int nesting = FilterExpression::MaxNesting;
    const auto nestedOr = [](int levels) {
        QString text = QStringLiteral("[A] = 0");
        for (int i = 1; i <= levels; ++i)
            text = QStringLiteral("[A] = %1 %2 (%3)").arg(i).arg(i % 2 ? u"or" : u"and", text);
        return text;
    };
    struct Case { QString text; bool valid; } cases[] = {
        {chain(FilterExpression::MaxTerms), true},
        {chain(FilterExpression::MaxTerms + 1), false},
        {QString(depth, u'(') + QStringLiteral("[A] = 1") + QString(depth, u')'), true},
        {QString(depth + 1, u'(') + QStringLiteral("[A] = 1") + QString(depth + 1, u')'), false},
        {QStringLiteral("not ").repeated(nesting) + QStringLiteral("[A] = 1"), true},
        {QStringLiteral("not ").repeated(nesting + 1) + QStringLiteral("[A] = 1"), false},
        {nestedOr(nesting), true},
        {nestedOr(nesting + 1), false},
    };
    for (const Case &c : cases) {
        const FilterExpression expression = FilterExpression::parse(c.text);
        EXPECT_EQ(expression.isValid(), c.valid) << c.text.left(60).toStdString();
        if (!c.valid) {
            EXPECT_TRUE(expression.error().startsWith(QStringLiteral("Ungültiger Filter"))) << c.text.left(60).toStdString();
        }
    }
}

TEST(FilterExpression, AFilterHoldingPercentOneKeepsItsMessage)
{
    const FilterExpression expression = FilterExpression::parse(QStringLiteral("[A] = '%1' and"));
    EXPECT_EQ(expression.error(),
              QStringLiteral("Ungültiger Filter \"[A] = '%1' and\": Feldname erwartet (Stelle 15)"));
}

TEST(FilterExpression, QuotesDoubledInsideTextStayInTheValue)
{
    const FilterExpression e = FilterExpression::parse(QStringLiteral("[N] = 'a'' or ''1''=''1'"));
    ASSERT_TRUE(e.isValid());
    EXPECT_EQ(e.root()->kind, FilterNode::Kind::Compare);
    EXPECT_EQ(e.root()->value.text, QStringLiteral("a' or '1'='1"));
}

TEST(TextMatch, IgnoresCaseOfEveryLetter)
{
    struct Case { const char *text; const char *pattern; bool match; } cases[] = {
        {"Müller", "mü%", true},   {"MÜLLER", "%ü%", true}, {"Mueller", "mü%", false},
        {"Meier", "m_ier", true},  {"Meier", "m_er", false}, {"", "%", true},
        {"abc", "", false},        {"Straße", "%STRASSE%", false}, {"ÄÖÜ", "äöü", true},
        {"aXbXc", "%x%x%", true},  {"aaa", "a%a%a%a", false},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(TextMatch::like(text, pattern), c.match) << c.text << " " << c.pattern;
        EXPECT_EQ(TextMatch::likeUtf8(text.toUtf8(), pattern.toUtf8()), c.match)
            << c.text << " " << c.pattern;
    }
    EXPECT_EQ(TextMatch::compareUtf8("abc", "ABD"), -1);
    EXPECT_EQ(TextMatch::compareUtf8(QByteArrayView("Ärger"), QByteArrayView("äRGER")), 0);
}

TEST(TextMatch, ComparisonOrdersAsTheFoldedTextsDo)
{
    const QString longText = QString(65536, u'a');
    struct Case { QString a; QString b; int order; } cases[] = {
        {u"Müller"_s, u"MÜLLER"_s, 0},       {u"Müller"_s, u"Müllerin"_s, -1}, {u"abd"_s, u"ABC"_s, 1},
        {QString(), QString(), 0},          {QString(), u"a"_s, -1},          {u"ä"_s, u"b"_s, 1},
        // A letter beyond the first plane and one in it compare by code point, not by UTF-16 unit.
        {u"\U0001D400"_s, u"\uFF21"_s, 1}, {longText, longText.toUpper(), 0},
        {longText + u'b', longText + u'A', 1}, {u'B' + longText, u'a' + longText, 1},
    };
    for (const Case &c : cases) {
        const std::string label = c.a.left(8).toStdString() + " / " + c.b.left(8).toStdString();
        EXPECT_EQ(TextMatch::compare(c.a, c.b), c.order) << label;
        EXPECT_EQ(TextMatch::compare(c.b, c.a), -c.order) << label;
        EXPECT_EQ(TextMatch::compareUtf8(c.a.toUtf8(), c.b.toUtf8()), c.order) << label;
        EXPECT_EQ(TextMatch::fold(c.a).compare(TextMatch::fold(c.b)) == 0, c.order == 0) << label;
    }
    // A malformed byte reads as U+FFFD.
    EXPECT_EQ(TextMatch::compareUtf8(QByteArrayView("a\xFF"), QByteArrayView("a\xEF\xBF\xBD")), 0);
    EXPECT_EQ(TextMatch::compareUtf8(QByteArrayView("a\xFF"), QByteArrayView("az")), 1);
}
