#include "database/office/dbx.h"
#include "database/engines/jetheader.h"
#include "database/office/officedatabase.h"
#include "database_ui/wait/frmwait.h"
#include "foundation/folders.h"
#include "launcher/modulepages.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The office database the launcher's buttons open, as a Jet file of an
// earlier installation.
TEST(OfficeTakeOver, TheLauncherTakesTheDataOverWhenTheUserSaysYes)
{
    QTemporaryDir dir;
    SetDataFolder(dir.path() + QStringLiteral("/data/"));
    SetDocFolder(dir.path() + QStringLiteral("/docs/"));
    ASSERT_TRUE(QDir().mkpath(DocFolder()));
    const QString sample = qEnvironmentVariable("VELMORA_TEST_DATA") + QStringLiteral("/../../jet/data/nwind.mdb");
    ASSERT_TRUE(QFile::copy(sample, DocFolder() + QStringLiteral("office.mdb")));
    ScriptedInteraction scripted;
    scripted.buttonAnswers.enqueue(Interaction::Yes);
    ModulePages pages;
    ModuleServices services;
    RegisterModules(pages, services);

    ASSERT_TRUE(services.openOfficeDb());
    EXPECT_EQ(scripted.messages.size(), 1);
    EXPECT_TRUE(IsJetFile(DocFolder() + QStringLiteral("office.jet")));
    EXPECT_FALSE(IsJetFile(DocFolder() + QStringLiteral("office.mdb")));
    EXPECT_TRUE(Dbx().ADOCon.engine()->hasTable(QStringLiteral("Umsätze")));
    EXPECT_FALSE(Dbx().TakeOverProgress) << "the wait dialog's hook outlived the open";
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmWait *>(widget) && widget->isVisible());
    services.closeOfficeDb();
}

} // namespace
