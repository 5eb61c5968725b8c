#include "database_ui/tool/blobpage.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/memopage.h"
#include "database_ui/tool/pagefiles.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/blobs.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/fieldvalues.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/widgets/shellopen.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString AnyFile = u"alle Dateien (*)"_s;

} // namespace

BlobPage::BlobPage(TdbTool &tool) : ToolPage(tool, u"tabBlob"_s, u"Blob"_s, {460, 150}, true)
{
    lBlobSize = new QLabel(u"Size: 0"_s, this);
    lBlobSize->setObjectName(u"lBlobSize"_s);
    lBlobFileName = new QLabel(this);
    lBlobFileName->setObjectName(u"lBlobFileName"_s);
    lBlobTyp = new QLabel(this);
    lBlobTyp->setObjectName(u"lBlobTyp"_s);
    btLoad = button(u"btLoad"_s, u"&Laden.."_s);
    btDelete = button(u"btDelete"_s, u"&Löschen"_s);
    btSave = button(u"btSave"_s, u"&Speichern.."_s);
    btOpen = button(u"btOpen"_s, u"Ö&ffnen"_s);
    btOk = okButton();
    auto *layout = new QVBoxLayout(this);
    for (QLabel *label : {lBlobSize, lBlobFileName, lBlobTyp})
        layout->addWidget(label);
    layout->addStretch();
    layout->addLayout(buttonRow({btLoad, btDelete, btSave, btOpen, btOk}));

    whenClicked(btLoad, [this] { load(); });
    whenClicked(btDelete, [this] { clearField(); });
    whenClicked(btSave, [this] { save(); });
    whenClicked(btOpen, [this] { open(); });
}

void BlobPage::bind(DataSet *db, const QString &field)
{
    m_dataSet = db;
    m_field = field;
    refresh();
    if (m_tool.FileExt.isEmpty())
        m_tool.FileExt = BlobFileType(db, field);
    m_tool.FileExt.remove(u'.');
    lBlobTyp->setText(m_tool.FileExt);
}

void BlobPage::refresh()
{
    m_tool.Size = BlobSize(m_dataSet, m_field);
    lBlobSize->setText(u"Size: "_s + QLocale().toString(m_tool.Size) + u" byte"_s);
    lBlobFileName->setText(m_tool.FileName);
}

void BlobPage::load()
{
    Interaction::FileDialog dialog;
    dialog.filter = AnyFile;
    const QString fileName = interaction().openFileName(dialog);
    if (fileName.isEmpty())
        return;
    const Field *field = FieldBySpec(m_dataSet, m_field);
    const qint64 size = QFileInfo(fileName).size();
    // A fixed-size binary column takes no more than its size.
    if (field && field->type() == FieldType::Bytes && field->size() > 0 && size > field->size()) {
        ShowMsg(TranslateText(u"TdbTool.e_blob_size"_s,
                              u"Die Datei %1 hat %2 Bytes; das Feld %3 fasst höchstens %4 Bytes."_s)
                    .arg(fileName, QLocale().toString(size), field->name(), QLocale().toString(field->size())),
                u"e"_s);
        return;
    }
    if (!DBCmd(m_dataSet, u"editadd"_s, DBErrShow))
        return;
    if (!LoadBlobFromFile(m_dataSet, m_field, fileName)) {
        ShowMsg(TranslateText(u"TdbTool.e_blob_load"_s, u"Die Datei %1 kann nicht gelesen werden."_s).arg(fileName),
                u"e"_s);
        return;
    }
    m_tool.FileName = fileName;
    m_tool.FileExt = QFileInfo(fileName).suffix();
    lBlobTyp->setText(m_tool.FileExt);
    m_tool.Resu = true;
    refresh();
}

void BlobPage::clearField()
{
    if (!ConfirmDelete() || !DBCmd(m_dataSet, u"edit"_s))
        return;
    FieldBySpec(m_dataSet, m_field)->clear();
    m_tool.FileName.clear();
    m_tool.FileExt.clear();
    m_tool.Resu = true;
    refresh();
}

void BlobPage::save()
{
    Interaction::FileDialog dialog;
    dialog.filter = AnyFile;
    dialog.fileName = m_tool.FileName;
    const QString fileName = interaction().saveFileName(dialog);
    if (fileName.isEmpty())
        return;
    if (SaveBlobToFile(m_dataSet, m_field, fileName))
        ShowSaved(fileName);
    else
        ShowSaveFailed(fileName);
}

void BlobPage::open()
{
    if (m_tool.Size == 0)
        return;
    // A copy with the content's extension, so the desktop knows which program to take.
    const QString extension = m_tool.FileExt.isEmpty() ? u"bin"_s : m_tool.FileExt;
    QTemporaryFile copy(QDir::tempPath() + u"/blob-XXXXXX."_s + extension);
    copy.setAutoRemove(false);
    if (!copy.open())
        return;
    const QString fileName = copy.fileName();
    copy.close();
    if (!SaveBlobToFile(m_dataSet, m_field, fileName) || ShellOpen(fileName) <= 32)
        ShowMsg(TranslateText(u"TdbTool.e_blob_open"_s, u"Die Datei %1 kann nicht geöffnet werden."_s).arg(fileName),
                u"e"_s);
}
