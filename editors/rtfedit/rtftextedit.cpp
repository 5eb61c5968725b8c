#include "editors/rtfedit/rtftextedit.h"

#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <memory>

namespace {

const QString RtfMime = QStringLiteral("text/rtf");
const QString RtfMimeAlternative = QStringLiteral("application/rtf");

} // namespace

RtfTextEdit::RtfTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("Editor"));
    setTabChangesFocus(false);
    setAcceptRichText(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colors = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
    setPalette(colors);
}

QStringList RtfTextEdit::localFiles(const QMimeData *source)
{
    QStringList files;
    if (!source || !source->hasUrls())
        return files;
    const QList<QUrl> urls = source->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

bool RtfTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !localFiles(source).isEmpty() || source->hasFormat(RtfMime)
           || source->hasFormat(RtfMimeAlternative) || QTextEdit::canInsertFromMimeData(source);
}

void RtfTextEdit::insertFromMimeData(const QMimeData *source)
{
    const QStringList files = localFiles(source);
    if (!files.isEmpty()) {
        emit filesDropped(files);
        return;
    }
    const QString format = source->hasFormat(RtfMime) ? RtfMime
                           : source->hasFormat(RtfMimeAlternative) ? RtfMimeAlternative
                                                                   : QString();
    if (!format.isEmpty()) {
        QTextDocument pasted;
        RtfReader().read(source->data(format), &pasted);
        textCursor().insertFragment(QTextDocumentFragment(&pasted));
        ensureCursorVisible();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData *RtfTextEdit::createMimeDataFromSelection() const
{
    // The text box's own mime data lists a fixed set of formats, so its
    // formats are copied into plain mime data that can carry RTF as well.
    const std::unique_ptr<QMimeData> own(QTextEdit::createMimeDataFromSelection());
    auto *data = new QMimeData;
    const QStringList formats = own->formats();
    for (const QString &format : formats)
        data->setData(format, own->data(format));
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(textCursor().selection());
    data->setData(RtfMime, RtfWriter::write(selection));
    return data;
}
