#include "editors/rtfedit/pageprint.h"

#include "formats/rtf/pagesetup.h"

#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace PagePrint {

void setUp(const QTextDocument &document, QPrinter &printer)
{
    PageSetup page;
    if (PageSetup::of(document, &page))
        printer.setPageLayout(page.pageLayout());
}

void print(const QTextDocument &document, QPrinter &printer)
{
    PageSetup page;
    if (!PageSetup::of(document, &page)) {
        document.print(&printer);
        return;
    }
    // A paginated copy: the whole sheet is the page, the margins (as the
    // print dialog left them) are the root frame's, in the document's
    // 96 dpi pixels. QTextDocument::print scales such a page onto the sheet.
    const QPageLayout layout = printer.pageLayout();
    constexpr double PixelsPerPoint = 96.0 / 72.0;
    const QSizeF sheet = layout.fullRect(QPageLayout::Point).size() * PixelsPerPoint;
    const QMarginsF margins = layout.margins(QPageLayout::Point) * PixelsPerPoint;
    const std::unique_ptr<QTextDocument> copy(document.clone());
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setLeftMargin(margins.left());
    root.setRightMargin(margins.right());
    root.setTopMargin(margins.top());
    root.setBottomMargin(margins.bottom());
    copy->rootFrame()->setFrameFormat(root);
    copy->setPageSize(sheet);
    printer.setFullPage(true);
    copy->print(&printer);
}

} // namespace PagePrint
