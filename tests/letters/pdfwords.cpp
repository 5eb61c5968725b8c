#include "pdfwords.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

QList<PdfWord> ReadPdfWords(const QString &file)
{
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    EXPECT_TRUE(poppler.waitForFinished(60000));
    EXPECT_EQ(poppler.exitCode(), 0) << poppler.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(poppler.readAllStandardOutput());
    static const QRegularExpression element(QStringLiteral(
        R"re(<page [^>]*>|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    constexpr double MmPerPoint = 25.4 / 72;
    QList<PdfWord> words;
    int page = -1;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble() * MmPerPoint, match.captured(2).toDouble() * MmPerPoint);
        const QPointF bottomRight(match.captured(3).toDouble() * MmPerPoint, match.captured(4).toDouble() * MmPerPoint);
        words.append({page, QRectF(topLeft, bottomRight), QTextDocumentFragment::fromHtml(match.captured(5)).toPlainText()});
    }
    return words;
}

int PdfPageCount(const QList<PdfWord> &words)
{
    return words.isEmpty() ? 0 : words.last().page + 1;
}
