#include "scriptedinteraction.h"

#include "database/engines/enginefactory.h"
#include "database_ui/grid/tdbgrid.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/widgets/tdbedit.h"
#include "foundation/folders.h"
#include "foundation/widgets/wrapbar.h"
#include "launcher/velmoramain.h"
#include "database_ui/search/tdbsearchform.h"
#include "modules/addrform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSplitter>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The stored AddrId values of the companies named, read past the program.
QStringList storedAddrIds(const QString &file, const QString &company)
{
    const std::unique_ptr<Engine> engine = createEngine(file);
    engine->open();
    const std::unique_ptr<Cursor> rows =
        engine->query(QStringLiteral("select AddrId from Address where Company = ?"), {company});
    QStringList ids;
    while (rows->next())
        ids.append(rows->value(0).toString());
    return ids;
}

} // namespace

// The launcher with a button bar of the address book, on folders of its own.
class AddressFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDataFolder(dataDir.path() + QLatin1Char('/'));
        SetDocFolder(dataDir.path() + QStringLiteral("/docs/"));
        QDir().mkpath(programDir.filePath(QStringLiteral("setup")));
        QFile buttons(programDir.filePath(QStringLiteral("setup/_bt_mini.ini")));
        ASSERT_TRUE(buttons.open(QIODevice::WriteOnly));
        buttons.write("@a=B\xc3\xbcro,1\r\nacAddr=Adressen\r\nacWeb=Web\r\n");
        buttons.close();
        launcher = std::make_unique<TVelmoraMain>(programDir.path());
        launcher->show();
    }

    // The address book docked by its button.
    TAddrForm *openAddressBook() const
    {
        EXPECT_TRUE(launcher->clickButton(QStringLiteral("acAddr")));
        return qobject_cast<TAddrForm *>(launcher->LastForm());
    }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    ScriptedInteraction answers;
    std::unique_ptr<TVelmoraMain> launcher;
};

TEST_F(AddressFlowTest, FromTheLauncherButtonToAStoredFoundAndDeletedAddress)
{
    TVelmoraMain &main = *launcher;
    TAddrForm *form = openAddressBook();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), main.PanelC());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->listShown());
    EXPECT_EQ(form->SearchForm()->parentWidget(), form->ListControl);
    EXPECT_FALSE(form->toolButton(QStringLiteral("Liste"))->isVisible());
    // The other pages stay unbuilt: no web engine for the address book.
    EXPECT_EQ(main.pages().built(ButtonAction::Web), nullptr);

    const auto click = [&](const char *caption) {
        QToolButton *button = form->toolButton(QString::fromUtf8(caption));
        ASSERT_NE(button, nullptr) << caption;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto type = [&](const char *box, const char *text) {
        auto *edit = form->findChild<TDBEdit *>(QLatin1String(box));
        ASSERT_NE(edit, nullptr) << box;
        QTest::keyClicks(edit, QString::fromUtf8(text));
    };
    click("&Neue Adresse");
    type("edCompany", "Velmora AG");
    type("edName", "Muster");
    type("edPhone", "+41 33 765 43 21");
    click("Ok");
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.lastText());
    const QString file = DocFolder() + QStringLiteral("Address.mdb");
    EXPECT_EQ(storedAddrIds(file, QStringLiteral("Velmora AG")), QStringList{QStringLiteral("VelmoraA0001")});

    click("&Neue Adresse");
    type("edCompany", "Andere GmbH");
    click("Ok");
    ASSERT_EQ(form->table().fieldByName(QStringLiteral("Company"))->value().toString(), QStringLiteral("Andere GmbH"));

    // Found by the search form's filter over the address search fields.
    form->searchBox()->setEditText(QStringLiteral("velmora"));
    QTest::mouseClick(form->SearchForm()->findChild<QToolButton *>(QStringLiteral("btFilter")), Qt::LeftButton);
    EXPECT_EQ(form->table().recordCount(), 1);
    EXPECT_EQ(form->table().fieldByName(QStringLiteral("Company"))->value().toString(), QStringLiteral("Velmora AG"));

    // And by the telephone search beside it, whatever the punctuation.
    QTest::mouseClick(form->SearchForm()->findChild<QToolButton *>(QStringLiteral("btFilterDel")), Qt::LeftButton);
    EXPECT_EQ(form->table().recordCount(), 2);
    form->table().last();
    form->searchBox()->setEditText(QStringLiteral("033 765 43 21"));
    QTest::mouseClick(form->findChild<QToolButton *>(QStringLiteral("btPhoneSearch")), Qt::LeftButton);
    EXPECT_EQ(form->table().fieldByName(QStringLiteral("Company"))->value().toString(), QStringLiteral("Velmora AG"));

    answers.buttonAnswers.enqueue(Interaction::Yes);
    click("Löschen");
    EXPECT_TRUE(storedAddrIds(file, QStringLiteral("Velmora AG")).isEmpty());
    EXPECT_EQ(storedAddrIds(file, QStringLiteral("Andere GmbH")).size(), 1);
    main.close();
}

namespace {

// The parts of a bar that are shown but cut off or hidden from the user.
QString unreachableParts(WrapBar *bar)
{
    QStringList cut;
    for (QAction *action : bar->actions()) {
        QWidget *part = bar->widgetForAction(action);
        if (!action->isVisible() || action->isSeparator() || !part)
            continue;
        if (!part->isVisible() || part->visibleRegion() != QRegion(part->rect()))
            cut.append(part->objectName());
    }
    return cut.join(u',');
}

} // namespace

TEST_F(AddressFlowTest, EveryNavigatorButtonIsReachableAtTheUsualWindowSizes)
{
    TAddrForm *form = openAddressBook();
    ASSERT_NE(form, nullptr);
    WrapBar *navigator = form->searchNavigator()->toolBar();
    auto *search = form->SearchForm()->findChild<WrapBar *>(QStringLiteral("ToolBar"));
    ASSERT_NE(search, navigator);
    for (const QSize size : {QSize(784, 544), QSize(1024, 768)}) {
        launcher->resize(size);
        QApplication::processEvents();
        ASSERT_EQ(launcher->size(), size);
        EXPECT_EQ(unreachableParts(navigator), QString()) << size.width();
        EXPECT_EQ(unreachableParts(search), QString()) << size.width();
        // The list keeps rows to show beside the bars: ten at the larger size.
        const TDBGrid *grid = form->SearchForm()->findChild<TDBGrid *>();
        const int rows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
        EXPECT_GE(rows, size.width() >= 1024 ? 10 : 5) << size.width();
    }
}

TEST_F(AddressFlowTest, TheBoxesShowTheirValuesWholeAndTheListKeepsTheShareGivenIt)
{
    TAddrForm *form = openAddressBook();
    ASSERT_NE(form, nullptr);
    launcher->resize(1024, 768);
    const char *const values[][2] = {
        {"Firstname", "Hans-Joachim"}, {"Name", "Müller-Lüdenscheidt"}, {"Zip", "8001"}, {"Country", "CH"}};
    form->table().append();
    for (const auto &[field, value] : values)
        form->table().fieldByName(QLatin1String(field))->setValue(QString::fromUtf8(value));
    form->table().post();
    QApplication::processEvents();
    for (const auto &[field, value] : values) {
        const auto *box = form->findChild<TDBEdit *>(QStringLiteral("ed") + QLatin1String(field));
        ASSERT_NE(box, nullptr) << field;
        EXPECT_EQ(box->text(), QString::fromUtf8(value)) << field;
        EXPECT_LT(box->fontMetrics().horizontalAdvance(box->text()), box->width() - 8) << field;
    }

    // The line between list and record dragged down, as the user does.
    auto *split = form->findChild<QSplitter *>(QStringLiteral("ListSplitter"));
    ASSERT_NE(split, nullptr);
    const int listBefore = split->sizes().value(0);
    QSplitterHandle *handle = split->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(handle, grip + QPoint(0, 10 * step));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 40));
    const QList<int> dragged = split->sizes();
    EXPECT_GT(dragged.value(0), listBefore);

    // The next address book opens with the list as it was left.
    TAddrForm next;
    next.resize(form->size());
    next.show();
    QApplication::processEvents();
    EXPECT_EQ(next.findChild<QSplitter *>(QStringLiteral("ListSplitter"))->sizes(), dragged);
}
