#include "editors/dbrtf/dbrtfform.h"

#include "database/dataset/dataset.h"
#include "database/dataset/field.h"
#include "database/dbmod/blobs.h"
#include "database/dbmod/dbcmd.h"
#include "database/engines/databaseerror.h"
#include "database_ui/widgets/richtextlink.h"
#include "editors/rtfedit/rtftextedit.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/textfile.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"
#include "foundation/widgets/guarded.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <algorithm>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TDBRtfForm::TDBRtfForm(QWidget *parent) : TRtfForm(parent)
{
    setObjectName(u"DBRtfForm"_s);
    DBx.setObjectName(u"DBx"_s);
    Editor()->setObjectName(u"Editor"_s);
    // The field must have taken a change, and the dataset gone into edit,
    // before the change is judged a modification.
    disconnect(Editor(), &QTextEdit::textChanged, this, &TRtfForm::RichEditChange);
    m_link = new RichTextLink(Editor());
    connect(Editor(), &QTextEdit::textChanged, this, &TRtfForm::RichEditChange);
    // After the text box has shown the other record.
    for (auto signal : {&TDataSource::scrolled, &TDataSource::recordsReset, &TDataSource::dataSetChanged})
        connect(&DBx, signal, this, &TDBRtfForm::DBxDataChange, Qt::QueuedConnection);

    BulletsButton()->setObjectName(u"btBullets"_s);
    btExit()->setObjectName(u"btClose"_s);
    btExit()->setText(u"Be&enden"_s);

    m_noFormat = new QAction(u"Ohne Format"_s, this);
    m_noFormat->setObjectName(u"acNoFormat"_s);
    connect(m_noFormat, &QAction::triggered, this, Guarded([this] { NoFormatExecute(); }));
    m_withFormat = new QAction(u"Mit Format"_s, this);
    m_withFormat->setObjectName(u"acWithFormat"_s);
    m_withFormat->setVisible(false);
    connect(m_withFormat, &QAction::triggered, this, Guarded([this] { WithFormatExecute(); }));
    addContextActions({m_noFormat, m_withFormat});

    setAutoFile(true);
    SetDocName(untitled());
}

void TDBRtfForm::setDb(DataSet *ds, const QString &Feld)
{
    QTextCursor cursor = Editor()->textCursor();
    cursor.clearSelection();
    Editor()->setTextCursor(cursor);
    m_link->link().setFieldName(QString());
    DBx.setDataSet(ds);
    m_link->link().setDataSource(&DBx);
    m_link->link().setFieldName(Feld);
    SetDocModified(false);
}

void TDBRtfForm::setBt(const QString &bt)
{
    if (bt != u"int" && bt != u"ext")
        return;
    for (QAction *action : {tbOpen(), tbSave(), btExit()})
        action->setVisible(bt == u"ext");
}

void TDBRtfForm::exec(DataSet *ds, const QString &Feld)
{
    setDb(ds, Feld);
    const qsizetype n = Editor()->toPlainText().size();
    if (!m_link->link().fieldName().isEmpty()) {
        setAutoFile(true);
        mnSave()->setVisible(false);
    }
    runModal();
    if (!ds || !ds->isActive()) {
        ShowError(u"Die Tabelle ist nicht mehr geöffnet; der Text wurde nicht gespeichert."_s);
    } else {
        if (Editor()->toPlainText().trimmed().isEmpty() && (n > 0 || Editor()->document()->isModified())
            && DBCmd(ds, u"edit"_s)) {
            if (Field *field = ds->findField(Feld))
                field->clear();
        }
        DBCmd(ds, u"post"_s, DBErrShow);
    }
    for (QAction *action : {tbNew(), tbOpen(), tbSave(), mnNew(), mnOpen(), mnSave(), mnSaveAs()})
        action->setVisible(true);
}

bool TDBRtfForm::isEditing() const
{
    const DataSet *ds = DBx.dataSet();
    return ds && (ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert);
}

void TDBRtfForm::RichEditChange()
{
    if (!isEditing())
        SetDocModified(false);
    else
        TRtfForm::RichEditChange();
}

void TDBRtfForm::DBxDataChange()
{
    SetDocModified(false);
    if (!isUpdating())
        SelectionChange();
}

void TDBRtfForm::FileNew()
{
    if (!AskYesNo(TranslateText(u"q_del_all"_s, u"Alles löschen?"_s)))
        return;
    SetDocName(untitled());
    Editor()->clear();
    Editor()->setCurrentCharFormat(dfFont());
    const QString field = m_link->link().fieldName();
    if (!field.isEmpty() && DBCmd(DBx.dataSet(), u"edit"_s))
        if (Field *target = DBx.findField(field))
            target->clear();
}

void TDBRtfForm::FileOpen()
{
    Interaction::FileDialog dialog;
    dialog.caption = u"Öffnen"_s;
    dialog.folder = ProgramFolder();
    dialog.filter = u"Rich Text Files (*.rtf);;Text Files (*.txt)"_s;
    loadIntoField(interaction().openFileName(dialog));
}

void TDBRtfForm::FilesDropped(const QStringList &files)
{
    if (!files.isEmpty())
        loadIntoField(files.first());
}

void TDBRtfForm::loadIntoField(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    Field *target = DBx.findField(m_link->link().fieldName());
    QFile file(fileName);
    if (target && QFileInfo(fileName).isFile() && file.open(QIODevice::ReadOnly)
        && storeFileContent(*target, file.readAll()))
        SetDocModified(true);
    SetDocName(fileName);
}

bool TDBRtfForm::storeFileContent(Field &target, const QByteArray &bytes)
{
    // A binary field takes RTF byte for byte, a text field 7-bit RTF as it
    // is. A text field holds characters, not bytes: RTF with raw 8-bit bytes
    // goes through the reader and back out as the writer's 7-bit RTF, and a plain text file is read as the text editor
    // reads it (a BOM, UTF-8, else Windows-1252), so no umlaut becomes U+FFFD.
    const bool binary = isBinaryType(target.type());
    QVariant value;
    if (RtfReader::isRtf(bytes)) {
        const bool sevenBit = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
        if (binary) {
            value = bytes;
        } else if (sevenBit) {
            value = QString::fromLatin1(bytes);
        } else {
            // Written out again, a damaged file would lose what did not read.
            QTextDocument document;
            if (!RtfReader().read(bytes, &document)) {
                ShowError(u"Die RTF-Datei ist beschädigt und wurde nicht übernommen."_s);
                return false;
            }
            value = QString::fromLatin1(RtfWriter::write(document));
        }
    } else {
        const QString text = DecodeText(bytes);
        value = binary ? QVariant(text.toUtf8()) : QVariant(text);
    }
    if (!DBCmd(DBx.dataSet(), u"editadd"_s, DBErrShow))
        return false;
    try {
        target.setValue(value);
        return true;
    } catch (const DatabaseError &error) {
        ShowError(error.message(), LineMarks::Keep);
        return false;
    }
}

void TDBRtfForm::FileSave()
{
    if (FileName() == untitled()) {
        FileSaveAs();
        return;
    }
    if (writeDocument(FileName()))
        SetDocModified(false);
}

void TDBRtfForm::FileSaveAs()
{
    const QString fileName = askSaveName();
    if (!fileName.isEmpty() && SaveBlobToFile(DBx.dataSet(), m_link->link().fieldName(), fileName))
        SetDocName(fileName);
}

void TDBRtfForm::NoFormatExecute()
{
    m_link->setPlainText(true);
    m_noFormat->setVisible(false);
    m_withFormat->setVisible(true);
}

void TDBRtfForm::WithFormatExecute()
{
    m_link->setPlainText(false);
    m_noFormat->setVisible(true);
    m_withFormat->setVisible(false);
}

void TDBRtfForm::showEvent(QShowEvent *event)
{
    TRtfForm::showEvent(event);
    if (event->spontaneous())
        return;
    SetDocModified(false);
    if (!isWindow() && DBx.dataSet())
        DBx.setDataSet(DBx.dataSet());
}

QString TDBRtfForm::captionFor(const QString &fileName) const
{
    return u"%1 - %2"_s.arg(QFileInfo(fileName).fileName(), ApplicationTitle());
}

QString TDBRtfForm::caretText(int line, int column) const
{
    return QString::asprintf(" %d / %d ", line, column);
}
