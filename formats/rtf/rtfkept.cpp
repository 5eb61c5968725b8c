#include "formats/rtf/rtfkept.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace RtfKept {

namespace {

constexpr QChar Mark(u'*');

class Handler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        const QFontMetricsF metrics(format.toCharFormat().font());
        if (kindOf(format) != Kind::FootnoteMark)
            return QSizeF(0, metrics.height());
        return QSizeF(metrics.horizontalAdvance(Mark), metrics.height());
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        if (kindOf(format) != Kind::FootnoteMark)
            return;
        painter->save();
        painter->setFont(format.toCharFormat().font());
        painter->drawText(rect, Qt::AlignCenter, QString(Mark));
        painter->restore();
    }

private:
    static Kind kindOf(const QTextFormat &format) { return Kind(format.intProperty(KindProperty)); }
};

} // namespace

void insert(QTextCursor &cursor, QTextCharFormat format, Kind kind, const QByteArray &rtf, const QString &text)
{
    format.setObjectType(ObjectType);
    format.setProperty(KindProperty, int(kind));
    if (!rtf.isEmpty())
        format.setProperty(RtfProperty, rtf);
    if (!text.isEmpty())
        format.setProperty(TextProperty, text);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

QByteArray pageGroups(const QTextDocument &document)
{
    return document.rootFrame()->frameFormat().property(PageGroupsProperty).toByteArray();
}

void setPageGroups(QTextDocument *document, const QByteArray &groups)
{
    QTextFrameFormat format = document->rootFrame()->frameFormat();
    if (groups.isEmpty())
        format.clearProperty(PageGroupsProperty);
    else
        format.setProperty(PageGroupsProperty, groups);
    document->rootFrame()->setFrameFormat(format);
}

QString summary(const QTextDocument &document)
{
    int footnotes = 0;
    int hidden = 0;
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const int count = int(it.fragment().length());
            if (format.isImageFormat() && format.hasProperty(PictureProperty))
                pictures += count;
            else if (format.objectType() == ObjectType && Kind(format.intProperty(KindProperty)) == Kind::Footnote)
                footnotes += count;
            else if (format.objectType() == ObjectType && Kind(format.intProperty(KindProperty)) == Kind::HiddenText)
                hidden += count;
        }
    }
    QStringList parts;
    if (!pageGroups(document).isEmpty())
        parts.append(QStringLiteral("Kopf- und Fußzeilen"));
    if (footnotes > 0)
        parts.append(footnotes == 1 ? QStringLiteral("1 Fußnote") : QStringLiteral("%1 Fußnoten").arg(footnotes));
    if (hidden > 0)
        parts.append(QStringLiteral("verborgenen Text"));
    if (pictures > 0)
        parts.append(pictures == 1 ? QStringLiteral("1 Metafile-Bild") : QStringLiteral("%1 Metafile-Bilder").arg(pictures));
    return parts.join(QStringLiteral(", "));
}

void registerHandler(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    if (layout->handlerForObject(ObjectType))
        return;
    layout->registerHandler(ObjectType, new Handler(document));
}

} // namespace RtfKept

#include "rtfkept.moc"
