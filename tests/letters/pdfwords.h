#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// A word of a PDF where poppler's pdftotext finds it, in mm from the top
// left corner of its page.
struct PdfWord
{
    int page;   // from 0
    QRectF box;
    QString text;
};

// Every word of the file; fails the running test when pdftotext cannot read it.
QList<PdfWord> ReadPdfWords(const QString &file);
int PdfPageCount(const QList<PdfWord> &words);
