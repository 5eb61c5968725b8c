#include "foundation/printlayout.h"

#include <QLocale>

using namespace Qt::StringLiterals;

PrintLayout LayoutPrintLines(const QStringList &lines, const QString &header, int indent,
                             int ruleWidth, const QDate &date, const QTime &time)
{
    const QLocale locale;
    QString pageHeader = header;
    pageHeader.replace("#d"_L1, locale.toString(date, QLocale::ShortFormat));
    pageHeader.replace("#t"_L1, locale.toString(time, QLocale::ShortFormat));
    const QString margin(qMax(indent, 0), u' ');
    const QString rule = margin + QString(qMax(ruleWidth, 0), u'-');

    PrintLayout layout;
    int page = 0;
    int onPage = 0;
    const auto startPage = [&] {
        layout.sections.append(QStringList());
        if (header.isEmpty())
            return;
        ++page;
        QStringList &section = layout.sections.last();
        section << QString() << QString();
        section << margin + QString(pageHeader).replace("#p"_L1, QString::number(page));
        section << rule;
    };
    startPage();
    for (const QString &line : lines) {
        if (ruleWidth > 0 && onPage == PrintLinesPerPage) {
            onPage = 0;
            // Without a header the list runs on without form feeds.
            if (!header.isEmpty())
                startPage();
        }
        layout.sections.last().append(margin + line);
        ++onPage;
    }
    return layout;
}
