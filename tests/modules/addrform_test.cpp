#include "moduledatabases.h"
#include "scriptedinteraction.h"

#include "database/dbmod/dbcmd.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/widgets/tdbedit.h"
#include "database_ui/search/tdbsearchform.h"
#include "foundation/widgets/wrapbar.h"
#include "modules/addrform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

struct Person
{
    const char *company;
    const char *name;
    const char *firstname;
};

class AddrFormTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (QLatin1String(GetParam()) == u"MariaDB")
            VELMORA_REQUIRE_SERVER();
        database = std::make_unique<ModuleDatabase>(QLatin1String(GetParam()));
        form = openForm();
    }

    // Another program on the same database.
    std::unique_ptr<TAddrForm> openForm() const
    {
        auto opened = std::make_unique<TAddrForm>();
        (database->onServer() ? opened->AddrConnection : opened->AddrFile) = database->connection();
        EXPECT_TRUE(opened->OpenDB());
        return opened;
    }

    DataSet &table() { return form->table(); }
    void set(const char *field, const QVariant &value) { table().fieldByName(QLatin1String(field))->setValue(value); }
    QVariant get(const char *field) { return table().fieldByName(QLatin1String(field))->value(); }

    // Posts a new address and gives its AddrId as stored.
    QString add(const Person &person, const QString &addrId = QString())
    {
        table().append();
        set("Company", QString::fromUtf8(person.company));
        set("Name", QString::fromUtf8(person.name));
        set("Firstname", QString::fromUtf8(person.firstname));
        if (!addrId.isEmpty())
            set("AddrId", addrId);
        table().post();
        return get("AddrId").toString();
    }

    ScriptedInteraction answers;
    std::unique_ptr<ModuleDatabase> database;
    std::unique_ptr<TAddrForm> form;
};

} // namespace

TEST_P(AddrFormTest, OpeningCreatesTheFourTablesOnce)
{
    const QString tables = form->AdoLib.GetTableNames().toLower();
    for (const char *name : {"ini,", "status,", "address,", "addrcontact,"})
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << qPrintable(tables);
    EXPECT_TRUE(form->OpenDB());
    EXPECT_FALSE(form->CloseDB());
    EXPECT_TRUE(form->OpenDB());
}

TEST_P(AddrFormTest, AddressNumbersOfFirmsAndPersons)
{
    struct Case
    {
        Person person;
        const char *addrId;
    };
    const Case cases[] = {
        {{"Müller & Co. AG", "", ""}, "Müller&00001"},
        {{"IBM", "", ""}, "IBM000000001"},
        {{"", "O'Neil", "Ann"}, "ONeilAnn0001"},
        {{"", "Schneider", "Hans"}, "SchneidH0001"},
        {{"", "Müller", "Hans"}, "MüllerHa0001"},
        {{"", "Müller", "Hans"}, "MüllerHa0002"},
        // A backslash and a quote reach the query as bound values, on every engine.
        {{"Back\\slash AG", "", ""}, "Back\\slA0001"},
        {{"Back\\slash AG", "", ""}, "Back\\slA0002"},
        {{"O'Brien's Pub", "", ""}, "OBriensP0001"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(add(c.person), QString::fromUtf8(c.addrId)) << c.person.company << c.person.name;
}

TEST_P(AddrFormTest, CounterSkipsTheLastNumberOfAStem)
{
    const Person hans{"", "Müller", "Hans"};
    add(hans, QStringLiteral("MüllerHa0007"));
    EXPECT_EQ(add(hans), QStringLiteral("MüllerHa0008"));

    add(hans, QStringLiteral("MüllerHa9998"));
    add(hans, QStringLiteral("MüllerHa9999"));
    // MüllerHa9999 is never counted: every further request gives it again.
    EXPECT_EQ(form->getNextAddrId(), QStringLiteral("MüllerHa9999"));
    EXPECT_EQ(form->getNextAddrId(), QStringLiteral("MüllerHa9999"));
    // The unique index refuses it, and the record stays in insert.
    table().append();
    set("Name", QStringLiteral("Müller"));
    set("Firstname", QStringLiteral("Hans"));
    EXPECT_THROW(table().post(), DatabaseError);
    EXPECT_EQ(table().state(), DataSet::State::Insert);
    table().cancel();
}

TEST_P(AddrFormTest, IdsAreNumberedAndDatesFilledOnlyOnInsertWhenEmpty)
{
    add({"Erste AG", "", ""});
    EXPECT_EQ(get("Id").toInt(), 1);
    table().append();
    set("Id", 50);
    set("Company", QStringLiteral("Fünfzig"));
    const QDateTime earlier(QDate(2001, 2, 3), QTime(0, 0));
    set("DateCrea", earlier);
    table().post();
    EXPECT_EQ(get("Id").toInt(), 50);
    EXPECT_EQ(get("DateCrea").toDateTime(), earlier);
    EXPECT_EQ(get("DateMut").toDateTime().date(), QDate::currentDate());
    add({"Danach", "", ""});
    EXPECT_EQ(get("Id").toInt(), 51);
    EXPECT_EQ(get("DateCrea").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));

    // Editing fills nothing in.
    table().edit();
    set("DateMut", QVariant());
    set("City", QStringLiteral("Bern"));
    table().post();
    EXPECT_TRUE(get("DateMut").isNull());
    EXPECT_EQ(get("City").toString(), QStringLiteral("Bern"));
}

TEST_P(AddrFormTest, FirmOrNameIsRequired)
{
    table().append();
    set("Firstname", QStringLiteral("Hans"));
    try {
        DBCmd(&table(), QStringLiteral("post"), DBErrRaise);
        FAIL() << "posted without firm and name";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Firma oder Name fehlt!"));
    }
    EXPECT_EQ(table().state(), DataSet::State::Insert);
    EXPECT_EQ(form->AdoLib.getRecCt(QStringLiteral("Address")), 0);
}

TEST_P(AddrFormTest, TelephoneSearchWhateverThePunctuation)
{
    const char *const phones[][2] = {{"Erste AG", ""},
                                     {"Zweite AG", "+41 33 123 45 67"},
                                     {"Dritte AG", "033/123 45 67"},
                                     {"Vierte AG", "031 999 00 00"}};
    for (const auto &entry : phones) {
        table().append();
        set("Company", QLatin1String(entry[0]));
        set("Phone", QString::fromUtf8(entry[1]));
        table().post();
    }
    // A match across two numbers joined without separator.
    table().last();
    table().edit();
    set("Phone", QStringLiteral("055 12"));
    set("PhoneDirect", QStringLiteral("34"));
    table().post();
    table().first();

    QComboBox *box = form->searchBox();
    auto *phoneSearch = form->SearchForm()->findChild<QToolButton *>(QStringLiteral("btPhoneSearch"));
    ASSERT_NE(phoneSearch, nullptr);
    const auto search = [&](const char *typed) {
        box->setEditText(QString::fromUtf8(typed));
        phoneSearch->click();
        return get("Company").toString();
    };
    // The zero in brackets stays among the digits and misses.
    EXPECT_EQ(search("+41 (0)33 123 45 67"), QStringLiteral("Erste AG"));
    EXPECT_EQ(answers.lastText(), QStringLiteral("\"+41 (0)33 123 45 67\" nicht (mehr) gefunden!"));
    EXPECT_EQ(search("033 123 45 67"), QStringLiteral("Zweite AG"));
    EXPECT_EQ(search("033 123 45 67"), QStringLiteral("Dritte AG"));   // the same text goes on
    const int shown = answers.messages.size();
    EXPECT_EQ(search("033 123 45 67"), QStringLiteral("Dritte AG"));   // none after it: back where it was
    EXPECT_EQ(answers.messages.size(), shown + 1);
    EXPECT_EQ(search("5512 34"), QStringLiteral("Vierte AG"));
    EXPECT_EQ(search("- ( ) /"), QStringLiteral("Vierte AG"));          // nothing to search
    EXPECT_EQ(answers.messages.size(), shown + 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("5512 34"));
}

TEST_P(AddrFormTest, NameSwapAndRatingColour)
{
    add({"", "Meier", "Anna"});
    auto *swap = form->findChild<QToolButton *>(QStringLiteral("chgNames"));
    ASSERT_NE(swap, nullptr);
    swap->click();
    EXPECT_EQ(table().state(), DataSet::State::Edit);
    table().post();
    EXPECT_EQ(get("Name").toString(), QStringLiteral("Anna"));
    EXPECT_EQ(get("Firstname").toString(), QStringLiteral("Meier"));

    const auto colour = [&] { return form->ratingLabel()->palette().color(QPalette::Window); };
    for (const auto &[rating, expected] : {std::pair{-2, QColor(255, 0, 0)}, {1, QColor(157, 255, 157)}}) {
        table().edit();
        set("Rating", rating);
        table().post();
        EXPECT_EQ(colour(), expected) << rating;
    }
    table().edit();
    set("Rating", QVariant());
    table().post();
    EXPECT_EQ(colour(), QColor(255, 255, 255));
}

TEST_P(AddrFormTest, TwoProgramsSeeEachOthersRecordsAndNeverOverwriteUnseen)
{
    add({"Gemeinsam AG", "", ""});
    std::unique_ptr<TAddrForm> other = openForm();
    DataSet &theirs = other->table();
    ASSERT_EQ(theirs.recordCount(), 1);

    other->table().append();
    other->table().fieldByName(QStringLiteral("Company"))->setValue(QStringLiteral("Neu GmbH"));
    other->table().post();
    EXPECT_TRUE(DBCmd(&table(), QStringLiteral("refresh"), DBErrRaise));
    EXPECT_EQ(table().recordCount(), 2);

    ASSERT_TRUE(table().locate(QStringLiteral("Company"), QStringLiteral("Gemeinsam AG")));
    ASSERT_TRUE(theirs.locate(QStringLiteral("Company"), QStringLiteral("Gemeinsam AG")));
    table().edit();
    theirs.edit();
    set("City", QStringLiteral("Zürich"));
    theirs.fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Basel"));
    table().post();
    try {
        DBCmd(&theirs, QStringLiteral("post"), DBErrRaise);
        FAIL() << "the second post overwrote the first";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Der Datensatz wurde inzwischen")))
            << qPrintable(error.message());
    }
    EXPECT_EQ(theirs.state(), DataSet::State::Edit);
    theirs.cancel();
    theirs.refresh();
    EXPECT_EQ(theirs.fieldByName(QStringLiteral("City"))->value().toString(), QStringLiteral("Zürich"));
    // Once they have seen the change, their edit goes through.
    theirs.edit();
    theirs.fieldByName(QStringLiteral("City"))->setValue(QStringLiteral("Basel"));
    theirs.post();
    table().refresh();
    EXPECT_EQ(get("City").toString(), QStringLiteral("Basel"));
}

TEST_P(AddrFormTest, LayoutMovesTheAddressPanel)
{
    QTabWidget *pages = form->pages();
    const int addressPage = pages->indexOf(form->page(QStringLiteral("Adresse")));
    EXPECT_FALSE(pages->isTabVisible(addressPage));
    form->Layout(QStringLiteral("TAB"));
    EXPECT_TRUE(pages->isTabVisible(addressPage));
    EXPECT_TRUE(form->page(QStringLiteral("Adresse"))->isAncestorOf(form->findChild<TDBEdit *>(QStringLiteral("edCompany"))));
    form->Layout(QStringLiteral("other"));
    EXPECT_TRUE(pages->isTabVisible(addressPage));
    form->Layout(QStringLiteral("addr"));
    EXPECT_FALSE(pages->isTabVisible(addressPage));
    EXPECT_FALSE(form->page(QStringLiteral("Adresse"))->isAncestorOf(form->findChild<TDBEdit *>(QStringLiteral("edCompany"))));
}

TEST_P(AddrFormTest, NavigatorHookClosesTheListAndSorts)
{
    add({"Beta", "", ""});
    add({"Alpha", "", ""});
    form->Option = QStringLiteral("list");
    form->show();
    EXPECT_TRUE(form->listShown());
    EXPECT_EQ(TAddrForm::AddrNaviFunc(form->searchNavigator(), QStringLiteral("sort:Company")), QString());
    table().first();
    EXPECT_EQ(get("Company").toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(TAddrForm::AddrNaviFunc(form->searchNavigator(), QStringLiteral("next")), QStringLiteral("next"));
    EXPECT_EQ(TAddrForm::AddrNaviFunc(form->searchNavigator(), QStringLiteral("close")), QString());
    EXPECT_FALSE(form->listShown());
}

TEST_P(AddrFormTest, StatusAndCodeOfferTheValuesInUse)
{
    for (int code : {2, 1})
        form->AdoLib.ADOExec(&form->ADOCon, QStringLiteral("insert into Status (Code, Text) values (?, ?)"), QString(),
                             {code, QStringLiteral("Stufe %1").arg(code)});
    for (const char *code : {"K2", "K1", "K2"}) {
        table().append();
        set("Company", QString(QStringLiteral("Firma ") + QLatin1String(code)));
        set("Code", QLatin1String(code));
        table().post();
    }
    form->pages()->setCurrentWidget(form->page(QStringLiteral("Code")));
    const auto items = [&](const char *name) {
        QStringList texts;
        const auto *box = form->findChild<QComboBox *>(QLatin1String(name));
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts;
    };
    EXPECT_EQ(items("StatusNr"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(items("CodeNr"), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
    auto *status = form->findChild<QComboBox *>(QStringLiteral("StatusNr"));
    EXPECT_EQ(status->currentText(), QString());
    // A typed value is taken as well as one of the list.
    QTest::keyClicks(status, QStringLiteral("9"));
    table().post();
    EXPECT_EQ(get("Status").toString(), QStringLiteral("9"));
    EXPECT_EQ(form->findChild<QComboBox *>(QStringLiteral("CodeNr"))->currentText(), QStringLiteral("K2"));
}

TEST_P(AddrFormTest, TheListIsTheSearchFormWithTheTelephoneSearchBesideItsSearch)
{
    TdbSearchForm *list = form->SearchForm();
    EXPECT_EQ(list->Name, QStringLiteral("Addr"));
    EXPECT_EQ(list->SearFields, QStringLiteral("Id,AddrId,Company,Name,Firstname"));
    auto *bar = list->findChild<WrapBar *>(QStringLiteral("ToolBar"));
    QStringList order;
    for (QAction *action : bar->actions()) {
        if (QWidget *widget = bar->widgetForAction(action))
            order.append(widget->objectName());
    }
    const qsizetype search = order.indexOf(QStringLiteral("btSearch"));
    ASSERT_GE(search, 0) << qPrintable(order.join(u','));
    EXPECT_EQ(order.value(search + 1), QStringLiteral("btPhoneSearch")) << qPrintable(order.join(u','));
    EXPECT_EQ(list->findChild<QToolButton *>(QStringLiteral("btPhoneSearch"))->toolTip(),
              QStringLiteral("Telefon Nr. suchen (ohne Sonderzeichen)"));

    form->Option = QStringLiteral("list");
    form->show();
    EXPECT_FALSE(list->isShown(QStringLiteral("btClose")));
    EXPECT_EQ(list->dataSet(), &table());
    form->close();
    EXPECT_FALSE(form->listShown());
}

// The vCard entries of the list's tools menu, played through the seam.
TEST_P(AddrFormTest, TheToolsMenuExportsAndImportsVCards)
{
    add({"Bäckerei Müller", "Müller", "Anna"});
    add({"", "Ölz", "Urs"});
    QTemporaryDir dir;
    const auto entry = [&](const char *name) {
        auto *action = form->searchNavigator()->toolMenu()->findChild<QAction *>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action;
    };
    const auto cards = [](const QString &file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? int(in.readAll().count("BEGIN:VCARD")) : -1;
    };
    EXPECT_EQ(entry("mnVCardExport")->text(), QStringLiteral("vCard exportieren…"));
    EXPECT_EQ(entry("mnVCardImport")->text(), QStringLiteral("vCard importieren…"));

    // Yes: the current address only; no: every address of the list.
    table().first();
    answers.buttonAnswers.enqueue(Interaction::Yes);
    answers.fileAnswers.enqueue(dir.filePath(QStringLiteral("eine.vcf")));
    entry("mnVCardExport")->trigger();
    EXPECT_EQ(cards(dir.filePath(QStringLiteral("eine.vcf"))), 1);
    EXPECT_TRUE(answers.lastText().startsWith(QStringLiteral("1 Adresse als vCard gespeichert"))) << qPrintable(answers.lastText());
    answers.buttonAnswers.enqueue(Interaction::No);
    answers.fileAnswers.enqueue(dir.filePath(QStringLiteral("alle")));
    entry("mnVCardExport")->trigger();
    EXPECT_EQ(cards(dir.filePath(QStringLiteral("alle.vcf"))), 2);
    EXPECT_EQ(answers.messages.at(answers.messages.size() - 2).type, Interaction::DialogType::Confirmation);
    answers.buttonAnswers.enqueue(Interaction::Cancel);
    entry("mnVCardExport")->trigger();
    EXPECT_TRUE(answers.fileAnswers.isEmpty());

    // Read back after a change: the two are updated, not added.
    ASSERT_TRUE(table().locate(QStringLiteral("Name"), QStringLiteral("Ölz")));
    table().edit();
    set("Company", QStringLiteral("Neu AG"));
    table().post();
    answers.fileAnswers.enqueue(dir.filePath(QStringLiteral("alle.vcf")));
    entry("mnVCardImport")->trigger();
    EXPECT_EQ(answers.lastText(), QStringLiteral("vCard: 0 neu, 2 aktualisiert."));
    EXPECT_EQ(table().recordCount(), 2);
    ASSERT_TRUE(table().locate(QStringLiteral("Name"), QStringLiteral("Ölz")));
    EXPECT_TRUE(get("Company").isNull());

    // Another program's card, its UID no address number: the second import
    // finds it through the table kept beside the addresses.
    QFile foreign(dir.filePath(QStringLiteral("fremd.vcf")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fremd;Fritz;;;\r\nTEL;TYPE=HOME:031 9\r\n"
                  "UID:urn:uuid:0e7c2a55-1b8e-4f3b-9a51-2f0d6c4b8e11\r\nEND:VCARD\r\n");
    foreign.close();
    for (const char *expected : {"vCard: 1 neu, 0 aktualisiert.", "vCard: 0 neu, 1 aktualisiert."}) {
        answers.fileAnswers.enqueue(foreign.fileName());
        entry("mnVCardImport")->trigger();
        EXPECT_EQ(answers.lastText(), QLatin1String(expected));
    }
    EXPECT_EQ(table().recordCount(), 3);
    ASSERT_TRUE(table().locate(QStringLiteral("Name"), QStringLiteral("Fremd")));
    table().remove();

    QFile broken(dir.filePath(QStringLiteral("kaputt.vcf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Neu;;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nkaputt\r\nEND:VCARD\r\n");
    broken.close();
    answers.fileAnswers.enqueue(broken.fileName());
    entry("mnVCardImport")->trigger();
    EXPECT_EQ(answers.messages.last().type, Interaction::DialogType::Warning);
    EXPECT_TRUE(answers.lastText().startsWith(QStringLiteral("vCard: 1 neu, 0 aktualisiert. Nicht eingelesen:")));
    EXPECT_TRUE(answers.lastText().contains(QStringLiteral("Zeile 7: "))) << qPrintable(answers.lastText());
    EXPECT_EQ(table().recordCount(), 3);
}

namespace {

// Takes what the desktop would be asked to open, for every scheme a text
// could name, so that nothing is started.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    OpenedUrls()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QStringList urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url.toString()); }

private:
    static constexpr const char *Schemes[] = {"http", "https", "mailto", "file", "ftp"};
};

} // namespace

// A card's URL such as "/path/to/script" must not run the script.
TEST_P(AddrFormTest, TheAtButtonsOpenOnlyWebAndMailAddresses)
{
    OpenedUrls opened;
    add({"", "Keller", "Urs"});
    const auto press = [&](const char *field, const char *button, const QString &text) {
        table().edit();
        set(field, text);
        table().post();
        opened.urls.clear();
        answers.messages.clear();
        QTest::mouseClick(form->findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);
        return opened.urls;
    };
    EXPECT_EQ(press("Url", "btUrl", QStringLiteral("www.firma.ch")), QStringList{QStringLiteral("http://www.firma.ch")});
    EXPECT_EQ(press("Url", "btUrl", QStringLiteral("https://firma.ch/a")), QStringList{QStringLiteral("https://firma.ch/a")});
    EXPECT_EQ(press("EMail", "btMail", QStringLiteral("urs@keller.ch")), QStringList{QStringLiteral("mailto:urs@keller.ch")});
    EXPECT_TRUE(answers.messages.isEmpty());
    for (const QString &text : {QStringLiteral("/bin/true"), QStringLiteral("true"), QStringLiteral("file:///bin/true")}) {
        EXPECT_TRUE(press("Url", "btUrl", text).isEmpty()) << qPrintable(text);
        ASSERT_EQ(answers.messages.size(), 1) << qPrintable(text);
        EXPECT_EQ(answers.messages.at(0).type, Interaction::DialogType::Error);
    }
    EXPECT_TRUE(press("EMail", "btMail", QStringLiteral("u@k.ch?attach=/etc/passwd")).isEmpty());
    EXPECT_EQ(answers.messages.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, AddrFormTest, ::testing::ValuesIn(ModuleBackends));

#include "addrform_test.moc"
