#include "launcher/about/aboutbox.h"
#include "programs/editor/editormain.h"

#include "foundation/folders.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The folders are derived once per process, so one test covers the start.
TEST(EditorProgram, TakesItsFoldersFromTheLaunchersEnvironment)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("Dokumente")) + u'/';
    const QString dat = dir.filePath(QStringLiteral("Daten")) + u'/';
    ASSERT_TRUE(QDir().mkpath(doc + QStringLiteral("Text Editor")));
    qputenv("Velmora_Doc", doc.toLocal8Bit());
    qputenv("Velmora_Dat", dat.toLocal8Bit());

    StartUpStandAlone(QStringLiteral("Text Editor"));

    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Text Editor"));
    EXPECT_EQ(UseEnvFolders(), 1);
    EXPECT_EQ(DocFolder(), doc + QStringLiteral("Text Editor/"));
    EXPECT_EQ(DataFolder(), dat);
    EXPECT_EQ(QDir::currentPath() + u'/', DocFolder());
    EXPECT_EQ(ProgramName(), QStringLiteral("Text Editor"));
}

TEST(EditorMain, ShowsTheHelpMenuAndItsInfoBox)
{
    ScriptedInteraction interaction;
    SetApplicationTitle(QStringLiteral("Text Editor"));
    SetProgramVersion(QStringLiteral("0.5.0.15"));
    TEditorMain form;
    TAboutBox about(TAboutBox::Style::StandAlone, &form);
    form.setAboutBox(&about);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit: "));

    QMenu *help = nullptr;
    const auto menus = form.findChild<QMenuBar *>()->actions();
    for (QAction *menu : menus) {
        if (menu->text() == u"&Hilfe")
            help = menu->menu();
    }
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->menuAction()->isVisible());
    QStringList entries;
    const auto actions = help->actions();
    for (QAction *entry : actions) {
        if (entry->isVisible())
            entries.append(entry->text());
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Benutzerhandbuch"), QStringLiteral("Homepage"), QStringLiteral("Info")}));

    QString shown;
    QTimer::singleShot(0, &about, [&] {
        shown = about.Prog()->text();
        EXPECT_EQ(about.windowTitle(), QStringLiteral("Info"));
        about.accept();
    });
    form.findChild<QAction *>(QStringLiteral("mnInfo"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("Text Editor  v 0.5.0.15"));
    EXPECT_TRUE(interaction.messages.isEmpty());
}

} // namespace
