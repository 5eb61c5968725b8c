#include "moduledatabases.h"
#include "scriptedinteraction.h"

#include "database/adolib/adolib.h"
#include "database/engines/connection.h"
#include "database/letters/lettersender.h"
#include "database/schema/schemas.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/search/tdbsearchform.h"
#include "foundation/folders.h"
#include "modules/addrform.h"
#include "modules/lettersettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class AddressLettersTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (QLatin1String(GetParam()) == u"MariaDB")
            VELMORA_REQUIRE_SERVER();
        SetDocFolder(documents.path() + u'/');
        database = std::make_unique<ModuleDatabase>(QLatin1String(GetParam()));
        form = std::make_unique<TAddrForm>();
        (database->onServer() ? form->AddrConnection : form->AddrFile) = database->connection();
        ASSERT_TRUE(form->OpenDB());
        form->OpenDocument = [this](const QString &file) { opened.append(file); };
        add(u"Frau"_s, u"Anna"_s, u"Müller"_s, u"Bern"_s);
        add(u"Herr"_s, u"Urs"_s, u"Ölz"_s, u"Chur"_s);
    }

    void add(const QString &title, const QString &firstname, const QString &name, const QString &city)
    {
        DataSet &table = form->table();
        table.append();
        table.fieldByName(u"Title"_s)->setValue(title);
        table.fieldByName(u"Firstname"_s)->setValue(firstname);
        table.fieldByName(u"Name"_s)->setValue(name);
        table.fieldByName(u"City"_s)->setValue(city);
        table.post();
    }

    QAction *entry(const char *name)
    {
        auto *action = form->searchNavigator()->toolMenu()->findChild<QAction *>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action;
    }

    static QByteArray contents(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir documents;
    ScriptedInteraction answers;
    std::unique_ptr<ModuleDatabase> database;
    std::unique_ptr<TAddrForm> form;
    QStringList opened;
};

TEST_P(AddressLettersTest, TheLetterButtonWritesALetterToTheCurrentAddressAndDocksIt)
{
    ASSERT_TRUE(form->table().locate(u"Name"_s, u"Müller"_s));
    auto *button = form->SearchForm()->findChild<QToolButton *>(u"btLetter"_s);
    ASSERT_TRUE(button);
    answers.inputAnswers.enqueue(u"Ihre Bestellung"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1) << qPrintable(answers.lastText());
    EXPECT_TRUE(opened.first().startsWith(documents.path())) << qPrintable(opened.first());
    const QByteArray rtf = contents(opened.first());
    EXPECT_TRUE(rtf.contains("Sehr geehrte Frau M\\'fcller,")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("Ihre Bestellung"));
    EXPECT_TRUE(rtf.contains("Frau Anna M\\'fcller"));
    // The template was made on first use, for the user to change.
    EXPECT_TRUE(contents(documents.filePath(u"Brief.rtf"_s)).startsWith("{\\rtf1"));

    // A second letter gets a file of its own; nothing is replaced.
    answers.inputAnswers.enqueue(u""_s);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened.at(0), opened.at(1));
    EXPECT_TRUE(contents(opened.first()).contains("Ihre Bestellung"));

    // "Abbrechen" at the subject writes no letter at all.
    const int files = QDir(documents.path()).count();
    answers.inputAnswers.enqueue(QString());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(QDir(documents.path()).count(), files);
}

TEST_P(AddressLettersTest, AnAddressNumberNeverLeadsTheLetterOutOfTheDocumentsFolder)
{
    ASSERT_TRUE(form->table().locate(u"Name"_s, u"Müller"_s));
    form->table().edit();
    form->table().fieldByName(u"AddrId"_s)->setValue(u"../../x"_s);
    form->table().post();
    answers.inputAnswers.enqueue(u""_s);
    QTest::mouseClick(form->SearchForm()->findChild<QToolButton *>(u"btLetter"_s), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1) << qPrintable(answers.lastText());
    EXPECT_EQ(QFileInfo(opened.first()).absolutePath(), QFileInfo(documents.path()).absoluteFilePath());
}

TEST_P(AddressLettersTest, SerialLetterAndLabelsOfTheListLeaveTheCursorAndAskBeforeReplacing)
{
    ASSERT_TRUE(form->table().locate(u"Name"_s, u"Ölz"_s));
    const QString pdf = documents.filePath(u"serie.pdf"_s);
    answers.buttonAnswers.enqueue(Interaction::No);
    answers.fileAnswers.enqueue(documents.filePath(u"serie"_s));
    answers.filterAnswers.enqueue(u"PDF-Dokument (*.pdf)"_s);
    answers.inputAnswers.enqueue(u"Einladung"_s);
    entry("mnSerialLetter")->trigger();
    EXPECT_TRUE(contents(pdf).startsWith("%PDF")) << qPrintable(answers.lastText());
    EXPECT_EQ(form->table().fieldByName(u"Name"_s)->value().toString(), u"Ölz"_s);

    // The same name again: asked, and "Nein" leaves the file as it was.
    QFile::resize(pdf, 10);
    answers.buttonAnswers.enqueue(Interaction::No);
    answers.fileAnswers.enqueue(documents.filePath(u"serie"_s));
    answers.filterAnswers.enqueue(u"PDF-Dokument (*.pdf)"_s);
    answers.buttonAnswers.enqueue(Interaction::No);
    entry("mnSerialLetter")->trigger();
    EXPECT_EQ(QFileInfo(pdf).size(), 10);
    EXPECT_TRUE(answers.messages.last().text.startsWith(u"Ueberschreiben"_s)) << qPrintable(answers.lastText());

    answers.inputAnswers.enqueue(u"L7163"_s);
    answers.inputAnswers.enqueue(u"3"_s);
    answers.buttonAnswers.enqueue(Interaction::No);
    answers.fileAnswers.enqueue(documents.filePath(u"etiketten"_s));
    entry("mnLabels")->trigger();
    EXPECT_TRUE(contents(documents.filePath(u"etiketten.pdf"_s)).startsWith("%PDF")) << qPrintable(answers.lastText());
    EXPECT_EQ(answers.lastText(), u"2 Etiketten gespeichert: %1"_s.arg(documents.filePath(u"etiketten.pdf"_s)));
    EXPECT_EQ(form->table().fieldByName(u"Name"_s)->value().toString(), u"Ölz"_s);

    answers.inputAnswers.enqueue(u"A4"_s);
    entry("mnLabels")->trigger();
    EXPECT_TRUE(answers.lastText().contains(u"Den Etikettenbogen \"A4\" gibt es nicht."_s));

    // "Ja" prints: on the printer the user chose, here one that prints to a file.
    const QString printed = documents.filePath(u"gedruckt.pdf"_s);
    answers.printerAnswer = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    answers.buttonAnswers.enqueue(Interaction::Yes);
    answers.inputAnswers.enqueue(QString(u""_s));
    entry("mnSerialLetter")->trigger();
    EXPECT_TRUE(contents(printed).startsWith("%PDF")) << qPrintable(answers.lastText());
    QFile::remove(printed);
    answers.inputAnswers.enqueue(u"3474"_s);
    answers.inputAnswers.enqueue(u"1"_s);
    answers.buttonAnswers.enqueue(Interaction::Yes);
    entry("mnLabels")->trigger();
    EXPECT_TRUE(contents(printed).startsWith("%PDF")) << qPrintable(answers.lastText());
}

INSTANTIATE_TEST_SUITE_P(Engines, AddressLettersTest, ::testing::ValuesIn(ModuleBackends));

TEST(LetterSettings, TheSenderIsTypedAndStoredInTheOfficeDatabase)
{
    QTemporaryDir dir;
    TADOLib lib;
    Connection connection;
    lib.DBCom = OfficeSchema();
    CreateJetDatabase(dir.filePath(u"office.mdb"_s));
    lib.ADOOpen(&connection, dir.filePath(u"office.mdb"_s));
    lib.CreateAllTables();
    ScriptedInteraction answers;
    const auto typeInto = [](QLineEdit *edit, const QString &text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    answers.dialogAnswer = [&](QDialog &dialog) {
        auto &settings = static_cast<LetterSettingsDialog &>(dialog);
        typeInto(settings.nameEdit(), u"Velmora AG"_s);
        typeInto(settings.descriptionEdit(), u"Druck und Verlag"_s);
        typeInto(settings.placeEdit(), u"Bern"_s);
        QImage logo(40, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        settings.setLetterhead(logo);
        return Interaction::Ok;
    };
    ASSERT_TRUE(LetterSettingsDialog::edit(*connection.engine()));
    LetterSender sender = ReadLetterSender(*connection.engine());
    EXPECT_EQ(sender.name, u"Velmora AG"_s);
    EXPECT_EQ(sender.description, u"Druck und Verlag"_s);
    EXPECT_EQ(sender.place, u"Bern"_s);
    EXPECT_EQ(sender.country, u"Schweiz"_s);
    EXPECT_EQ(sender.letterhead.size(), QSize(40, 10));

    // A name longer than Company.Name holds is refused, nothing stored.
    answers.dialogAnswer = [&](QDialog &dialog) {
        typeInto(static_cast<LetterSettingsDialog &>(dialog).nameEdit(), QString(31, u'x'));
        return Interaction::Ok;
    };
    EXPECT_FALSE(LetterSettingsDialog::edit(*connection.engine()));
    EXPECT_TRUE(answers.lastText().contains(u"höchstens 30 Zeichen"_s));
    EXPECT_EQ(ReadLetterSender(*connection.engine()).name, u"Velmora AG"_s);
}

} // namespace
