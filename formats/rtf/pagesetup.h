#pragma once

#include <QPageLayout>

class QTextDocument;

// The paper and margins a document is laid out on, in twips as RTF states
// them. The document keeps them in its root frame's format, so that they
// travel with it, through clones too, to the writer and the printer.
struct PageSetup
{
    // Larger values are damage: no paper is more than ten feet wide.
    static constexpr int MaxTwips = 172800;
    // The text width of A4 with 2 cm margins, for tables without widths on
    // documents without a page.
    static constexpr int A4TextWidth = 9638;

    // RTF's own defaults: US Letter with 1.25 and 1 inch margins.
    int paperWidth = 12240;
    int paperHeight = 15840;
    int marginLeft = 1800;
    int marginRight = 1800;
    int marginTop = 1440;
    int marginBottom = 1440;

    bool operator==(const PageSetup &o) const
    {
        return paperWidth == o.paperWidth && paperHeight == o.paperHeight
               && marginLeft == o.marginLeft && marginRight == o.marginRight
               && marginTop == o.marginTop && marginBottom == o.marginBottom;
    }

    QPageLayout pageLayout() const;

    // False when the document states no page of its own.
    static bool of(const QTextDocument &document, PageSetup *setup);
    static void store(QTextDocument *document, const PageSetup &setup);
};
