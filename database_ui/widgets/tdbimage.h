#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QLabel>

// Shows the picture of a binary field, scaled down to the box and keeping
// its proportions. Pictures Qt cannot draw (metafiles) show their format.
// Changing the picture is the picture page's business.
class TDBImage : public QLabel
{
    Q_OBJECT

public:
    explicit TDBImage(QWidget *parent = nullptr);
    FieldLink &link() { return m_link; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showValue();
    void showImage();

    FieldLink m_link;
    QImage m_image;   // the field's picture as decoded, unscaled
};
