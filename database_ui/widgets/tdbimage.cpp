#include "database_ui/widgets/tdbimage.h"

#include "database/dataset/field.h"
#include "foundation/widgets/picture.h"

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
    if (!m_image.isNull()) {
        const QSize fitted = m_image.size().boundedTo(size());
        setPixmap(QPixmap::fromImage(m_image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } else if (!picture.isEmpty()) {
        setText(QLatin1Char('(') + picture.format().toUpper() + QLatin1Char(')'));
    }
}

void TDBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_image.isNull())
        showValue();
}
