#include "formats/rtf/pagesetup.h"

#include <QPageSize>
#include <QTextDocument>
#include <QTextFrame>

namespace {

// Root frame properties that hold the page, in twips.
constexpr int PaperWidthProperty = QTextFormat::UserProperty + 0x5000;
constexpr int Properties = 6;

double points(int twips)
{
    return twips / 20.0;
}

} // namespace

QPageLayout PageSetup::pageLayout() const
{
    const QSizeF paper(points(paperWidth), points(paperHeight));
    const QPageLayout::Orientation orientation =
        paper.width() > paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // QPageSize takes the portrait size; the orientation turns it.
    const QPageSize size(orientation == QPageLayout::Landscape ? paper.transposed() : paper,
                         QPageSize::Point);
    return QPageLayout(size, orientation,
                       QMarginsF(points(marginLeft), points(marginTop), points(marginRight),
                                 points(marginBottom)),
                       QPageLayout::Point, QMarginsF());
}

bool PageSetup::of(const QTextDocument &document, PageSetup *setup)
{
    const QTextFrameFormat format = document.rootFrame()->frameFormat();
    if (!format.hasProperty(PaperWidthProperty))
        return false;
    int *values[Properties] = {&setup->paperWidth, &setup->paperHeight, &setup->marginLeft,
                               &setup->marginRight, &setup->marginTop, &setup->marginBottom};
    for (int i = 0; i < Properties; ++i)
        *values[i] = format.intProperty(PaperWidthProperty + i);
    return true;
}

void PageSetup::store(QTextDocument *document, const PageSetup &setup)
{
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    const int values[Properties] = {setup.paperWidth, setup.paperHeight, setup.marginLeft,
                                    setup.marginRight, setup.marginTop, setup.marginBottom};
    for (int i = 0; i < Properties; ++i)
        format.setProperty(PaperWidthProperty + i, values[i]);
    document->rootFrame()->setFrameFormat(format);
}
