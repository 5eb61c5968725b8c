#include "database_ui/tool/imagepage.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/pagefiles.h"

#include "foundation/interaction.h"
#include "foundation/savefiledialog.h"
#include "foundation/messages.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int EmptySize = 10;

} // namespace

ImagePage::ImagePage(TdbTool &tool) : ToolPage(tool, u"tabImage"_s, u"Image"_s, {560, 380}, true)
{
    lImgName = new QLabel(this);
    lImgName->setObjectName(u"lImgName"_s);
    edImgZoom = new QCheckBox(u"Zoom / Page"_s, this);
    edImgZoom->setObjectName(u"edImgZoom"_s);
    edImgJpg = new QCheckBox(u"Convert -> jpg"_s, this);
    edImgJpg->setObjectName(u"edImgJpg"_s);
    Img = new QLabel;
    Img->setObjectName(u"Img"_s);
    Img->setScaledContents(true);
    scrollBox = new QScrollArea(this);
    scrollBox->setObjectName(u"scrollBox"_s);
    scrollBox->setWidget(Img);
    scrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btLoad = button(u"btLoad"_s, u"&Laden.."_s);
    btDelete = button(u"btDelete"_s, u"&Löschen"_s);
    btSave = button(u"btSave"_s, u"&Speichern.."_s);
    btOk = okButton();
    btCancel = cancelButton();
    auto *top = new QHBoxLayout;
    top->addWidget(lImgName, 1);
    top->addWidget(edImgZoom);
    top->addWidget(edImgJpg);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scrollBox, 1);
    layout->addLayout(buttonRow({btLoad, btDelete, btSave, btOk, btCancel}));

    whenClicked(btLoad, [this] { load(); });
    whenClicked(btDelete, [this] { clearPicture(); });
    whenClicked(btSave, [this] { save(); });
    connect(edImgZoom, &QCheckBox::toggled, this, &ImagePage::zoom);
}

void ImagePage::reset()
{
    m_loaded = false;
    edImgJpg->setChecked(false);
}

void ImagePage::setPicture(const Picture &picture)
{
    m_picture = picture;
    Img->setPixmap(QPixmap::fromImage(picture.image()));
    zoom(edImgZoom->isChecked());
}

void ImagePage::zoom(bool toPage)
{
    // Stretched to the visible area, keeping the picture's proportions, or at its own size.
    scrollBox->setWidgetResizable(false);
    const QSize own = m_picture.isEmpty() ? QSize(EmptySize, EmptySize) : m_picture.size();
    Img->resize(toPage ? own.scaled(scrollBox->viewport()->size(), Qt::KeepAspectRatio) : own);
}

void ImagePage::load()
{
    Interaction::FileDialog dialog;
    dialog.filter = u"Alle (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf);;"
                    u"GIF (*.gif);;PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp);;TIFF (*.tif *.tiff);;"
                    u"Symbol (*.ico);;Metadatei (*.emf *.wmf)"_s;
    const QString fileName = interaction().openFileName(dialog);
    if (fileName.isEmpty())
        return;
    const Picture picture = Picture::fromFile(fileName);
    if (picture.isEmpty() || (picture.image().isNull() && !picture.isMetafile())) {
        ShowMsg(TranslateText(u"TdbTool.e_no_picture"_s, u"Die Datei %1 ist kein lesbares Bild."_s).arg(fileName),
                u"e"_s);
        return;
    }
    setPicture(picture);
    m_loaded = true;
    m_tool.FileName = fileName;
    lImgName->setText(QFileInfo(fileName).fileName());
    m_tool.Resu = true;
}

void ImagePage::clearPicture()
{
    setPicture(Picture());
    m_tool.FileName.clear();
    m_tool.FileExt.clear();
    lImgName->clear();
    m_tool.Resu = true;
}

void ImagePage::save()
{
    Interaction::FileDialog dialog;
    dialog.filter = u"JPEG-Grafikdatei (*.jpg)"_s;
    dialog.fileName = m_tool.FileName;
    const QString fileName = AskSaveFileName(dialog, u".jpg"_s);
    if (fileName.isEmpty())
        return;
    if (!SavePicture(m_picture, fileName))
        ShowSaveFailed(fileName);
}
