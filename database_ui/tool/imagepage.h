#pragma once

#include "database_ui/tool/toolpage.h"

#include "formats/picture/picture.h"

class QCheckBox;
class QLabel;
class QScrollArea;

// Shows and edits a picture; the field is written only on OK.
class ImagePage : public ToolPage
{
    Q_OBJECT

public:
    explicit ImagePage(TdbTool &tool);

    void setPicture(const Picture &picture);
    Picture &picture() { return m_picture; }
    bool fileLoaded() const { return m_loaded; }
    void reset();

    QLabel *lImgName;
    QCheckBox *edImgZoom;
    QCheckBox *edImgJpg;
    QScrollArea *scrollBox;
    QLabel *Img;
    QPushButton *btLoad;
    QPushButton *btDelete;
    QPushButton *btSave;
    QPushButton *btOk;
    QPushButton *btCancel;

private:
    void load();
    void clearPicture();
    void save();
    void zoom(bool toPage);

    Picture m_picture;
    bool m_loaded = false;
};
