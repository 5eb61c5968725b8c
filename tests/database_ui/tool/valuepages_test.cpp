#include "scriptedinteraction.h"
#include "openedfiles.h"
#include "scriptedmemoeditor.h"
#include "toolrunner.h"

#include "database_ui/tool/blobpage.h"
#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/imagepage.h"
#include "database_ui/tool/memopage.h"
#include "database_ui/tool/sqlpage.h"

#include "database/adolib/adolib.h"
#include "database/dataset/memtable.h"
#include "database/engines/connection.h"
#include "database/dbmod/blobs.h"
#include "foundation/folders.h"
#include "formats/picture/picture.h"
#include "foundation/textfile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// One record with a memo Note and a blob Picture.
class LargeValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_table.addFieldDef(u"Note"_s, FieldType::Memo);
        m_table.addFieldDef(u"Picture"_s, FieldType::Blob);
        m_table.createDataSet();
        m_table.append();
        m_table.fieldByName(u"Note"_s)->setValue(u"alt"_s);
        m_table.post();
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString pngFile()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString file = path("bild.png");
        EXPECT_TRUE(image.save(file));
        return file;
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
    MemTable m_table;
    TdbTool m_tool;
};

} // namespace

TEST_F(LargeValues, AMemoOfBlanksEmptiesTheField)
{
    WhenShown(m_tool, [&] {
        EXPECT_EQ(m_tool.tabMemo->dbMemo->toPlainText(), u"alt"_s);
        m_tool.tabMemo->dbMemo->setPlainText(u"  \n \r\n  "_s);
        click(m_tool.tabMemo->btOk);
    });
    EXPECT_TRUE(m_tool.Memo(&m_table, u"Note"_s, false));
    EXPECT_TRUE(m_table.fieldByName(u"Note"_s)->isNull());
    EXPECT_EQ(m_table.state(), DataSet::State::Edit) << "posting is the caller's";
    m_table.post();

    // Read-only: the text cannot change the field.
    WhenShown(m_tool, [&] {
        EXPECT_TRUE(m_tool.tabMemo->dbMemo->isReadOnly());
        click(m_tool.tabMemo->btOk);
    });
    EXPECT_FALSE(m_tool.Memo(&m_table, u"Note"_s, true));
}

TEST_F(LargeValues, TheMemoEditorEditsThePagesText)
{
    WhenShown(m_tool, [&] { EXPECT_TRUE(m_tool.tabMemo->btEditor->isHidden()); click(m_tool.tabMemo->btOk); });
    EXPECT_FALSE(m_tool.Memo(&m_table, u"Note"_s, false));

    ScriptedMemoEditor editor;
    editor.typed = u"neu\nim Editor"_s;
    WhenShown(m_tool, [&] {
        EXPECT_FALSE(m_tool.tabMemo->btEditor->isHidden());
        click(m_tool.tabMemo->btEditor);
        EXPECT_EQ(m_tool.tabMemo->dbMemo->toPlainText(), u"neu\nim Editor"_s);
        click(m_tool.tabMemo->btOk);
    });
    EXPECT_TRUE(m_tool.Memo(&m_table, u"Note"_s, false));
    EXPECT_EQ(editor.given, u"alt"_s);
    EXPECT_EQ(editor.givenTitle, u"Note"_s);
    EXPECT_EQ(m_table.fieldByName(u"Note"_s)->value().toString(), u"neu\nim Editor"_s);
    m_table.post();

    WhenShown(m_tool, [&] {
        EXPECT_FALSE(m_tool.tabMemo->btEditor->isEnabled());
        click(m_tool.tabMemo->btOk);
    });
    EXPECT_FALSE(m_tool.Memo(&m_table, u"Note"_s, true));
}

TEST_F(LargeValues, AMemoLeftAloneKeepsItsLineEnds)
{
    for (const QString &lineEnd : {u"\r\n"_s, u"\r"_s}) {
        m_table.edit();
        m_table.fieldByName(u"Note"_s)->setValue(QString(u"eins"_s + lineEnd + u"zwei"_s));
        m_table.post();
        WhenShown(m_tool, [&] { click(m_tool.tabMemo->btOk); });
        EXPECT_FALSE(m_tool.Memo(&m_table, u"Note"_s, false));
        EXPECT_EQ(m_table.state(), DataSet::State::Browse);
        WhenShown(m_tool, [&] {
            m_tool.tabMemo->dbMemo->appendPlainText(u"drei"_s);
            click(m_tool.tabMemo->btOk);
        });
        EXPECT_TRUE(m_tool.Memo(&m_table, u"Note"_s, false));
        EXPECT_EQ(m_table.fieldByName(u"Note"_s)->value().toString(),
                  QString(u"eins"_s + lineEnd + u"zwei"_s + lineEnd + u"drei"_s));
    }
}

TEST_F(LargeValues, AMemoLoadsAFileAndKeepsItsText)
{
    WriteTextFile(path("notiz.txt"), u"erste | Zeile\r\nzweite"_s);
    m_ui.fileAnswers.enqueue(path("notiz.txt"));
    WhenShown(m_tool, [&] {
        click(m_tool.tabMemo->btLoad);
        click(m_tool.tabMemo->btOk);
    });
    EXPECT_TRUE(m_tool.Memo(&m_table, u"Note"_s, false));
    EXPECT_EQ(m_tool.FileName, path("notiz.txt"));
    EXPECT_EQ(m_table.fieldByName(u"Note"_s)->value().toString(), u"erste | Zeile\nzweite"_s);
}

TEST_F(LargeValues, APngConvertedToJpegIsStoredOnlyOnOk)
{
    const QString png = pngFile();
    m_ui.fileAnswers.enqueue(png);
    WhenShown(m_tool, [&] {
        click(m_tool.tabImage->btLoad);
        EXPECT_EQ(m_tool.tabImage->lImgName->text(), u"bild.png"_s);
        click(m_tool.tabImage->edImgJpg);
        click(m_tool.tabImage->btCancel);
    });
    EXPECT_FALSE(m_tool.Image(&m_table, u"Picture"_s, QString()));
    EXPECT_TRUE(m_table.fieldByName(u"Picture"_s)->isNull()) << "Abbrechen stores nothing";

    m_ui.fileAnswers.enqueue(png);
    WhenShown(m_tool, [&] {
        EXPECT_FALSE(m_tool.tabImage->edImgJpg->isChecked()) << "unchecked on every call";
        click(m_tool.tabImage->btLoad);
        click(m_tool.tabImage->edImgJpg);
        click(m_tool.tabImage->btOk);
    });
    EXPECT_TRUE(m_tool.Image(&m_table, u"Picture"_s, QString()));
    EXPECT_EQ(m_tool.FileExt, u"png"_s);
    EXPECT_EQ(BlobFileType(&m_table, u"Picture"_s), u"jpg"_s);
    EXPECT_EQ(QImage::fromData(m_table.fieldByName(u"Picture"_s)->asBytes()).size(), QSize(40, 30));
}

TEST_F(LargeValues, AStoredPictureShowsZoomsAndSavesAsJpeg)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    Picture stored = Picture::fromImage(image, u"jpg"_s);
    m_table.edit();
    m_table.fieldByName(u"Picture"_s)->setValue(stored.data());
    m_table.post();
    m_ui.fileAnswers.enqueue(path("kopie"));
    QSize own;
    QString name;
    WhenShown(m_tool, [&] {
        name = m_tool.tabImage->lImgName->text();
        own = m_tool.tabImage->Img->size();
        click(m_tool.tabImage->edImgZoom);
        EXPECT_NE(m_tool.tabImage->Img->size(), own) << "stretched to the visible area";
        click(m_tool.tabImage->edImgZoom);
        EXPECT_EQ(m_tool.tabImage->Img->size(), own);
        click(m_tool.tabImage->btSave);
        click(m_tool.tabImage->btOk);
    });
    EXPECT_FALSE(m_tool.Image(&m_table, u"Picture"_s, QString())) << "OK without a change stores nothing";
    EXPECT_EQ(name, u"jpg"_s);
    EXPECT_EQ(own, QSize(40, 30));
    EXPECT_EQ(QImage(path("kopie.jpg")).size(), QSize(40, 30));
}

TEST_F(LargeValues, AFileThatIsNoPictureIsRefused)
{
    QFile file(path("kaputt.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n kein Bild");
    file.close();
    m_ui.fileAnswers.enqueue(path("kaputt.png"));
    WhenShown(m_tool, [&] {
        click(m_tool.tabImage->btLoad);
        click(m_tool.tabImage->btOk);
    });
    EXPECT_FALSE(m_tool.Image(&m_table, u"Picture"_s, QString()));
    EXPECT_EQ(m_ui.lastText(), u"Die Datei "_s + path("kaputt.png") + u" ist kein lesbares Bild."_s);
    EXPECT_TRUE(m_table.fieldByName(u"Picture"_s)->isNull());
}

TEST_F(LargeValues, APdfShowsItsTypeAndSize)
{
    m_table.edit();
    m_table.fieldByName(u"Picture"_s)->setValue(QByteArray(QByteArray("%PDF-1.4\n") + QByteArray(1225, 'x')));
    m_table.post();
    QString size;
    QString type;
    WhenShown(m_tool, [&] {
        EXPECT_EQ(m_tool.PageControl->currentWidget(), m_tool.tabBlob) << "no picture: the binary page";
        size = m_tool.tabBlob->lBlobSize->text();
        type = m_tool.tabBlob->lBlobTyp->text();
        click(m_tool.tabBlob->btOk);
    });
    EXPECT_FALSE(m_tool.Image(&m_table, u"Picture"_s, QString()));
    EXPECT_EQ(size, u"Size: 1.234 byte"_s);
    EXPECT_EQ(type, u"pdf"_s);
    EXPECT_EQ(m_tool.Size, 1234);

    m_ui.buttonAnswers.enqueue(Interaction::Yes);
    WhenShown(m_tool, [&] {
        click(m_tool.tabBlob->btDelete);
        size = m_tool.tabBlob->lBlobSize->text();
        click(m_tool.tabBlob->btOk);
    });
    EXPECT_TRUE(m_tool.Blob(&m_table, u"Picture"_s, QString()));
    EXPECT_EQ(size, u"Size: 0 byte"_s);
    EXPECT_TRUE(m_table.fieldByName(u"Picture"_s)->isNull());
}

TEST_F(LargeValues, ABinaryFileIsLoadedSavedAndOpened)
{
    QFile file(path("vertrag.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray content("%PDF-1.7\n\0\x01\x02 Inhalt", 19);
    file.write(content);
    file.close();
    OpenedFiles opened;
    m_ui.fileAnswers.enqueue(path("vertrag.pdf"));
    m_ui.fileAnswers.enqueue(path("kopie.pdf"));
    WhenShown(m_tool, [&] {
        click(m_tool.tabBlob->btLoad);
        EXPECT_EQ(m_tool.tabBlob->lBlobFileName->text(), path("vertrag.pdf"));
        click(m_tool.tabBlob->btSave);
        click(m_tool.tabBlob->btOpen);
        click(m_tool.tabBlob->btOk);
    });
    EXPECT_TRUE(m_tool.Blob(&m_table, u"Picture"_s, QString()));
    EXPECT_EQ(m_tool.FileExt, u"pdf"_s);
    EXPECT_EQ(m_table.fieldByName(u"Picture"_s)->asBytes(), content) << "byte for byte";
    QFile copy(path("kopie.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), content);
    EXPECT_EQ(m_ui.lastText(), u"\""_s + path("kopie.pdf") + u"\" gesichert"_s);
    ASSERT_EQ(opened.files.size(), 1);
    EXPECT_TRUE(opened.files.at(0).endsWith(u".pdf"_s)) << "opened by the content's type";
    QFile::remove(opened.files.at(0));
}

// A binary value that cannot be written to the chosen file is said.
TEST_F(LargeValues, ABinarySaveThatFailsIsSaid)
{
    m_table.edit();
    m_table.fieldByName(u"Picture"_s)->setValue(QByteArray("%PDF-1.7"));
    m_table.post();
    // A file where a folder should be: nothing can be made below it.
    const QString blocked = pngFile() + u"/kopie.pdf"_s;
    m_ui.fileAnswers.enqueue(blocked);
    WhenShown(m_tool, [&] {
        click(m_tool.tabBlob->btSave);
        click(m_tool.tabBlob->btOk);
    });
    m_tool.Blob(&m_table, u"Picture"_s, QString());
    EXPECT_EQ(m_ui.lastText(), u"Datei "_s + blocked + u" kann nicht gesichert werden."_s);
}

TEST_F(LargeValues, PrintingAsksWithTheLineCount)
{
    m_ui.buttonAnswers.enqueue(Interaction::No);
    WhenShown(m_tool, [&] {
        m_tool.tabMemo->dbMemo->setPlainText(u"a\nb\nc"_s);
        click(m_tool.tabMemo->btPrint);
        click(m_tool.tabMemo->btOk);
    });
    m_tool.Memo(&m_table, u"Note"_s, false);
    ASSERT_FALSE(m_ui.messages.isEmpty());
    EXPECT_EQ(m_ui.messages.at(0).text, u"3 Zeilen drucken?"_s);
    EXPECT_EQ(m_ui.printDialogs, 0) << "declined: nothing printed";
}

TEST_F(LargeValues, SqlTextLoadsAndComesBack)
{
    WriteTextFile(path("abfrage.txt"), u"select * from Adressen"_s);
    m_ui.fileAnswers.enqueue(path("abfrage.txt"));
    WhenShown(m_tool, [&] {
        EXPECT_EQ(m_tool.tabSQL->mSQL->toPlainText(), u"select 1"_s);
        click(m_tool.tabSQL->btLoad);
        click(m_tool.tabSQL->btOk);
    });
    EXPECT_TRUE(m_tool.SQL(u"select 1"_s));
    EXPECT_TRUE(m_tool.Ok);
    EXPECT_EQ(m_tool.SQLText(), u"select * from Adressen"_s);

    WhenShown(m_tool, [&] { click(m_tool.tabSQL->btCancel); });
    EXPECT_FALSE(m_tool.SQL(u"select 2"_s));
    EXPECT_FALSE(m_tool.Ok);
}


TEST_F(LargeValues, SqlRunsTheUsersOwnStatementAndLogsIt)
{
    SetDocFolder(m_dir.path() + u"/"_s);
    ASSERT_TRUE(CreateJetDatabase(path("sql.mdb")));
    TADOLib lib;
    Connection connection;
    ASSERT_TRUE(lib.ADOOpen(&connection, path("sql.mdb")));
    lib.ExecUserSQL(u"create table T (Name varchar(20))"_s);
    lib.Log = 2;
    // A word alone is not taken for a stored block.
    lib.DBCom = QStringList{u"[Leeren]"_s, u"delete from T"_s};
    const auto runTyped = [&](const QString &text) {
        WhenShown(m_tool, [&] {
            m_tool.tabSQL->mSQL->setPlainText(text);
            click(m_tool.tabSQL->btOk);
        });
        return m_tool.RunSQL(lib, QString());
    };
    EXPECT_EQ(runTyped(u"insert into T values ('Zürich'), ('Bern')"_s), 2);
    EXPECT_EQ(m_ui.lastText(), u"Ausgeführt: 2 Datensätze betroffen."_s);
    EXPECT_EQ(runTyped(u"insert into T valuez ('x')"_s), -1);
    EXPECT_EQ(m_ui.messages.last().type, Interaction::DialogType::Error);
    EXPECT_TRUE(m_ui.lastText().startsWith(u"Die Anweisung wurde nicht ausgeführt: "_s)) << m_ui.lastText().toStdString();
    EXPECT_EQ(runTyped(u"Leeren"_s), -1);
    EXPECT_EQ(lib.getRecCt(u"T"_s), 2) << "nothing but the typed statements ran";

    WhenShown(m_tool, [&] { click(m_tool.tabSQL->btCancel); });
    EXPECT_EQ(m_tool.RunSQL(lib, u"delete from T"_s), -1) << "cancelled: nothing runs";
    EXPECT_EQ(lib.getRecCt(u"T"_s), 2);
    const QString log = ReadTextFile(path("log.txt"));
    EXPECT_TRUE(log.startsWith(u"insert into T values ('Zürich'), ('Bern')\r\n"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"delete"_s));
}

namespace {

// Id, a varchar(20) and a memo.
class MemoFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_table.addFieldDef(u"Id"_s, FieldType::Integer);
        m_table.addFieldDef(u"Short"_s, FieldType::String, 20);
        m_table.addFieldDef(u"Note"_s, FieldType::Memo);
        m_table.createDataSet();
        m_table.append();
        m_table.fieldByName(u"Id"_s)->setValue(7);
        m_table.fieldByName(u"Short"_s)->setValue(u"kurz"_s);
        m_table.post();
    }

    ScriptedInteraction m_ui;
    MemTable m_table;
    TdbTool m_tool;
};

} // namespace

TEST_F(MemoFields, AFieldTheDatasetLacksIsSaidAndEditsNothing)
{
    for (const QString &name : {u"Gibtsnicht"_s, QString(), u" "_s}) {
        m_ui.messages.clear();
        WhenShown(m_tool, [&] {
            m_tool.tabMemo->dbMemo->setPlainText(u"99"_s);
            click(m_tool.tabMemo->btOk);
        });
        EXPECT_FALSE(m_tool.Memo(&m_table, name, false)) << qPrintable(name);
        ASSERT_EQ(m_ui.messages.size(), 1) << qPrintable(name);
        EXPECT_EQ(m_ui.messages.at(0).type, Interaction::DialogType::Error);
        EXPECT_EQ(m_table.fieldByName(u"Id"_s)->value().toInt(), 7) << "an empty name edits no Id";
        EXPECT_EQ(m_table.state(), DataSet::State::Browse);
    }
}

TEST_F(MemoFields, ATextLongerThanTheFieldIsSaidAndNotStored)
{
    WhenShown(m_tool, [&] {
        m_tool.tabMemo->dbMemo->setPlainText(QString(40, u'x'));
        click(m_tool.tabMemo->btOk);
    });
    EXPECT_FALSE(m_tool.Memo(&m_table, u"Short"_s, false));
    ASSERT_EQ(m_ui.messages.size(), 1);
    EXPECT_TRUE(m_ui.messages.at(0).text.contains(u"zu lang"_s)) << qPrintable(m_ui.messages.at(0).text);
    EXPECT_EQ(m_table.fieldByName(u"Short"_s)->value(), u"kurz"_s);
}
