#include "database_ui/widgets/tdbimage.h"

#include "database/dataset/field.h"
#include "formats/picture/picture.h"

#include <QPixmap>

TDBImage::TDBImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(16, 16);
    connect(&m_link, &FieldLink::changed, this, &TDBImage::showValue);
    showValue();
}

void TDBImage::showValue()
{
    const Field *field = m_link.field();
    const Picture picture = Picture::fromData(field ? field->asBytes() : QByteArray());
    m_image = picture.image();
    clear();
    if (!m_image.isNull())
        showImage();
    else if (!picture.isEmpty())
        setText(QLatin1Char('(') + picture.format().toUpper() + QLatin1Char(')'));
}

void TDBImage::showImage()
{
    const QSize fitted = m_image.size().boundedTo(size());
    setPixmap(QPixmap::fromImage(m_image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The picture kept is scaled anew; the field's bytes need no decoding again.
void TDBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_image.isNull())
        showImage();
}
