// The address book played as a user plays it: mouse clicks and keys on the
// shown widgets, and every result read back from the database past the form.
#include "moduledatabases.h"
#include "scriptedinteraction.h"

#include "database/engines/enginefactory.h"
#include "database_ui/grid/tdbgrid.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/search/tdbsearchform.h"
#include "database_ui/widgets/tdbdateedit.h"
#include "database_ui/widgets/tdbedit.h"
#include "foundation/widgets/dockform.h"
#include "modules/addrform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class AddrBookUserTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (QLatin1String(GetParam()) == u"MariaDB")
            VELMORA_REQUIRE_SERVER();
        database = std::make_unique<ModuleDatabase>(QLatin1String(GetParam()));
        form = std::make_unique<TAddrForm>();
        (database->onServer() ? form->AddrConnection : form->AddrFile) = database->connection();
        form->Option = QStringLiteral("list");
        form->resize(1024, 768);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        for (const char *const *person : {people[0], people[1], people[2]}) {
            form->table().append();
            form->table().fieldByName(QStringLiteral("Firstname"))->setValue(QString::fromUtf8(person[0]));
            form->table().fieldByName(QStringLiteral("Name"))->setValue(QString::fromUtf8(person[1]));
            form->table().post();
        }
        form->table().first();
    }

    // The value of field in the stored record of Id id, read past the form.
    QVariant stored(const char *field, int id) const
    {
        const std::unique_ptr<Engine> engine = createEngine(database->connection());
        engine->open();
        const std::unique_ptr<Cursor> rows = engine->query(
            QStringLiteral("select %1 from Address where Id = ?").arg(QLatin1String(field)), {id});
        return rows->next() ? rows->value(0) : QVariant(QStringLiteral("(kein Datensatz)"));
    }
    int storedCount() const
    {
        const std::unique_ptr<Engine> engine = createEngine(database->connection());
        engine->open();
        const std::unique_ptr<Cursor> rows = engine->query(QStringLiteral("select count(*) from Address"), {});
        return rows->next() ? rows->value(0).toInt() : -1;
    }

    TDBGrid *grid() const { return form->SearchForm()->findChild<TDBGrid *>(); }
    TDBEdit *box(const char *name) const { return form->findChild<TDBEdit *>(QLatin1String(name)); }
    void click(QWidget *widget) const
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    void clickButton(const char *caption) const { click(form->toolButton(QString::fromUtf8(caption))); }
    void clickRow(int row) const
    {
        const QModelIndex cell = grid()->model()->index(row, 1);
        grid()->scrollTo(cell);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
    }
    // Types text into the focused box key by key, umlauts as a German keyboard sends them.
    static void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void showPage(const char *caption) const { form->pages()->setCurrentWidget(form->page(QLatin1String(caption))); }

    const char *const people[3][2] = {{"Anna", "Meier"}, {"Björn", "Huber"}, {"Carla", "Zoller"}};
    ScriptedInteraction answers;
    std::unique_ptr<ModuleDatabase> database;
    std::unique_ptr<TAddrForm> form;
};

} // namespace

// The grid had the focus when the button began the record: clicking into
// the boxes must not drop it and send the typing into the one before.
TEST_P(AddrBookUserTest, NewAddressTypedAfterAGridClickIsANewAddress)
{
    clickRow(1);
    ASSERT_EQ(QApplication::focusWidget(), grid());
    ASSERT_EQ(form->table().fieldByName(QStringLiteral("Name"))->value().toString(), QStringLiteral("Huber"));
    clickButton("&Neue Adresse");
    click(box("edCompany"));
    type(QStringLiteral("Neue Firma AG"));
    clickButton("Ok");

    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.lastText());
    EXPECT_EQ(storedCount(), 4);
    EXPECT_EQ(stored("Company", 4).toString(), QStringLiteral("Neue Firma AG"));
    for (int id = 1; id <= 3; ++id) {
        EXPECT_TRUE(stored("Company", id).toString().isEmpty()) << id;
        EXPECT_EQ(stored("Name", id).toString(), QString::fromUtf8(people[id - 1][1])) << id;
    }
}

TEST_P(AddrBookUserTest, NameSwapShowsInTheBoxesAndTheNextKeyEditsWhatTheyShow)
{
    clickRow(1);
    click(form->findChild<QToolButton *>(QStringLiteral("chgNames")));
    EXPECT_EQ(box("edFirstname")->text(), QStringLiteral("Huber"));
    EXPECT_EQ(box("edName")->text(), QStringLiteral("Björn"));
    click(box("edFirstname"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    type(QStringLiteral("x"));
    clickButton("Ok");
    EXPECT_EQ(stored("Firstname", 2).toString(), QStringLiteral("Huberx"));
    EXPECT_EQ(stored("Name", 2).toString(), QStringLiteral("Björn"));
}

TEST_P(AddrBookUserTest, TabGoesThroughTheAddressFieldsAsTheyStandOnScreen)
{
    const char *const typed[][2] = {
        {"Title", "Herr"},      {"Firstname", "Jörg"},     {"Name", "Brunner"}, {"Address1", "c/o Muster AG"},
        {"Address2", "Gasse 3"}, {"Country", "CH"}, {"Zip", "8001"}, {"City", "Zürich"},
    };
    clickRow(2);
    // A Tab selects the text it comes to, so typing replaces "Carla" and "Zoller".
    click(box("edTitle"));
    for (const auto &[field, text] : typed) {
        type(QString::fromUtf8(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    clickButton("Ok");
    for (const auto &[field, text] : typed)
        EXPECT_EQ(stored(field, 3).toString(), QString::fromUtf8(text)) << field;
    EXPECT_EQ(form->findChild<QToolButton *>(QStringLiteral("chgNames"))->toolTip(),
              QStringLiteral("Vorname und Name tauschen"));
}

// Tabbed into from the box before it, as a user reaches "Geb. Dat.".
TEST_P(AddrBookUserTest, DatesAreTypedAsPeopleWriteThem)
{
    struct Case
    {
        const char *typed;
        QDate stored;   // null: refused, and the record keeps its date
    };
    const Case cases[] = {
        {"15.03.1990", QDate(1990, 3, 15)}, {"15031990", QDate(1990, 3, 15)}, {"1.2.2003", QDate(2003, 2, 1)},
        {"150390", QDate(1990, 3, 15)},     {"24.12.85", QDate(1985, 12, 24)}, {"31.02.1990", QDate()},
        {"15.13.1990", QDate()},
    };
    showPage("Kontakt");
    auto *birthday = form->findChild<TDBDateEdit *>(QStringLiteral("edBirthday"));
    ASSERT_NE(birthday, nullptr);
    QDate before;
    for (const Case &c : cases) {
        const qsizetype shown = answers.messages.size();
        click(box("edVat"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), birthday) << c.typed;
        type(QLatin1String(c.typed));
        QTest::keyClick(birthday, Qt::Key_Tab);
        clickButton("Ok");
        const QDate expected = c.stored.isValid() ? c.stored : before;
        EXPECT_EQ(stored("Birthday", 1).toDate(), expected) << c.typed;
        EXPECT_EQ(birthday->text(), expected.isValid() ? expected.toString(QStringLiteral("dd.MM.yyyy")) : QString())
            << c.typed;
        if (c.stored.isValid()) {
            EXPECT_EQ(answers.messages.size(), shown) << c.typed << qPrintable(answers.lastText());
        } else {
            ASSERT_EQ(answers.messages.size(), shown + 1) << c.typed;
            EXPECT_TRUE(answers.lastText().contains(QLatin1String(c.typed))) << qPrintable(answers.lastText());
        }
        before = expected;
    }
}

// "Beenden" closes every open form as CloseVisibleForms does.
TEST_P(AddrBookUserTest, QuittingWithAnUnsavedEditAsks)
{
    struct Case
    {
        Interaction::Button answer;
        const char *stored;
        bool closed;
    };
    const Case cases[] = {
        {Interaction::Cancel, "", false},
        {Interaction::No, "", true},
        {Interaction::Yes, "Bern", true},
    };
    for (const Case &c : cases) {
        if (!form->isVisible()) {
            form->show();
            QApplication::setActiveWindow(form.get());
        }
        form->table().first();
        click(box("edCity"));
        type(QStringLiteral("Bern"));
        answers.buttonAnswers.enqueue(c.answer);
        const qsizetype shown = answers.messages.size();
        EXPECT_EQ(CloseVisibleForms(), c.closed) << c.answer;
        ASSERT_EQ(answers.messages.size(), shown + 1) << c.answer;
        EXPECT_EQ(answers.messages.last().type, Interaction::DialogType::Confirmation);
        EXPECT_EQ(form->isVisible(), !c.closed) << c.answer;
        EXPECT_EQ(stored("City", 1).toString(), QLatin1String(c.stored)) << c.answer;
        if (!c.closed)
            form->table().cancel();
    }
    // Nothing typed: nothing asked.
    form->show();
    const qsizetype shown = answers.messages.size();
    EXPECT_TRUE(CloseVisibleForms());
    EXPECT_EQ(answers.messages.size(), shown);
}

TEST_P(AddrBookUserTest, AVCardImportLeavesTheListOnTheAddressItWasOn)
{
    QFile cards(QDir(database->folder()).filePath(QStringLiteral("neu.vcf")));
    ASSERT_TRUE(cards.open(QIODevice::WriteOnly));
    for (const char *name : {"Neumann", "Ostermann", "Zürcher"})
        cards.write(QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nN:") + name + ";Eva;;;\r\nEND:VCARD\r\n");
    cards.close();
    clickRow(1);
    answers.fileAnswers.enqueue(cards.fileName());
    QAction *import = form->searchNavigator()->toolMenu()->findChild<QAction *>(QStringLiteral("mnVCardImport"));
    ASSERT_NE(import, nullptr);
    import->trigger();
    EXPECT_EQ(answers.lastText(), QStringLiteral("vCard: 3 neu, 0 aktualisiert."));
    EXPECT_EQ(storedCount(), 6);
    EXPECT_EQ(form->table().fieldByName(QStringLiteral("Name"))->value().toString(), QStringLiteral("Huber"));
    EXPECT_EQ(grid()->currentIndex().row(), form->table().recNo() - 1);
    EXPECT_EQ(box("edName")->text(), QStringLiteral("Huber"));
}

TEST_P(AddrBookUserTest, ADuplicatedAddressIsPostedAsANewAddress)
{
    clickRow(1);
    const QString original = form->table().fieldByName(QStringLiteral("AddrId"))->value().toString();
    QAction *duplicate = form->searchNavigator()->toolMenu()->findChild<QAction *>(QStringLiteral("mnDuplicate"));
    ASSERT_NE(duplicate, nullptr);
    duplicate->trigger();
    click(box("edCity"));
    type(QStringLiteral("Thun"));
    clickButton("Ok");
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.lastText());
    EXPECT_EQ(storedCount(), 4);
    EXPECT_EQ(stored("Name", 4).toString(), QStringLiteral("Huber"));
    EXPECT_EQ(stored("Firstname", 4).toString(), QStringLiteral("Björn"));
    EXPECT_EQ(stored("City", 4).toString(), QStringLiteral("Thun"));
    EXPECT_FALSE(stored("AddrId", 4).toString().isEmpty());
    EXPECT_NE(stored("AddrId", 4).toString(), original);
    EXPECT_TRUE(stored("City", 2).toString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, AddrBookUserTest, ::testing::ValuesIn(ModuleBackends));
