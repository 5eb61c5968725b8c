#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// The plain-text layout of a printed list, before any printer is involved.
// The output is a list of sections, each a list of output lines; a form feed
// stands between two sections. With a header, every page starts with two
// empty lines, the indented header ("#p" the page number) and the indented
// rule of ruleWidth "-"; with ruleWidth above 0 a page holds 70 lines of the
// list. Without a header there are no page headers and no form feeds.
struct PrintLayout
{
    QList<QStringList> sections;
};

inline constexpr int PrintLinesPerPage = 70;

// "#d" and "#t" in header are today's date and the current time in the
// locale's short formats.
PrintLayout LayoutPrintLines(const QStringList &lines, const QString &header, int indent,
                             int ruleWidth, const QDate &date = QDate::currentDate(),
                             const QTime &time = QTime::currentTime());
