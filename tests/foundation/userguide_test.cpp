#include "foundation/widgets/userguide.h"

#include "foundation/folders.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

using namespace Qt::StringLiterals;

TEST(UserGuide, TheHelpMenuLeadsWithTheGuideOnF1)
{
    ScriptedInteraction scripted;
    QMainWindow window;
    QMenu *help = window.menuBar()->addMenu(u"&Hilfe"_s);
    help->addAction(u"Homepage"_s);
    AddUserGuideEntry(help);
    ASSERT_EQ(help->actions().size(), 2);
    QAction *guide = help->actions().at(0);
    EXPECT_EQ(guide->text(), u"Benutzerhandbuch"_s);
    EXPECT_EQ(guide->shortcut(), QKeySequence(QKeySequence::HelpContents));

    // The test program's folder holds no guide.
    guide->trigger();
    ASSERT_EQ(scripted.messages.size(), 1);
    EXPECT_EQ(scripted.messages.at(0).type, Interaction::DialogType::Error);
    EXPECT_EQ(scripted.lastText(), u"Das Benutzerhandbuch „"_s + UserGuideFile(ProgramFolder())
                                       + u"“ fehlt in dieser Installation."_s);
}
