#include "launcher/about/aboutbox.h"
#include "foundation/widgets/applycolor.h"
#include "launcher/fonts.h"
#include "launcher/pathform.h"
#include "launcher/about/updatecheck.h"
#include "scriptedinteraction.h"
#include "urlcatcher.h"

#include "foundation/builddate.h"
#include "foundation/folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// Runs action on the next modal dialog once it is shown.
void whenShown(QWidget *dialog, std::function<void()> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [dialog, action, timer] {
        if (!dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

TEST(UpdateCheck, RequestCarriesTheIdentityTextsInOrder)
{
    UpdateRequest request{QStringLiteral("https://www.velmora.example.invalid/ver.php"),
                          QStringLiteral("velmora"),
                          QStringLiteral("0.1.0.2"),
                          QStringLiteral("VLM1-FREE"),
                          QStringLiteral("Velmora"),
                          QDate(2012, 3, 5)};
    EXPECT_EQ(UpdateUrl(request),
              QStringLiteral("https://www.velmora.example.invalid/ver.php"
                             "?e=velmora&v=0.1.0.2&n=VLM1-FREE&t=Velmora&d=05.03.2012"));

    // Blanks and umlauts in any value are encoded, once.
    request.productName = QStringLiteral("Velmora Büro");
    request.version = QStringLiteral("0.1 beta");
    EXPECT_EQ(UpdateUrl(request),
              QStringLiteral("https://www.velmora.example.invalid/ver.php"
                             "?e=velmora&v=0.1%20beta&n=VLM1-FREE&t=Velmora%20B%FCro&d=05.03.2012"));
}

TEST(UpdateCheck, CurrentRequestUsesTheRunningProgram)
{
    SetProgramName(QStringLiteral("Velmora"));
    SetEditionCode(QStringLiteral("VLM1-FREE"));
    SetProgramVersion(QStringLiteral("0.1.0.2"));
    const UpdateRequest request = CurrentUpdateRequest();
    EXPECT_EQ(request.program, QStringLiteral("launcher_dialogs_test"));
    EXPECT_TRUE(request.page.endsWith(QLatin1String("ver.php")));
    EXPECT_EQ(request.buildDate, BuildDate().toLocalTime().date());
    EXPECT_TRUE(request.buildDate.isValid());
}

TEST(UpdateCheck, OpensTheRequestWithTheDesktop)
{
    SetProgramVersion(QStringLiteral("0.1.0.2"));
    UrlCatcher catcher;
    CheckForUpdate();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(QUrl(catcher.urls.at(0)), QUrl(UpdateUrl(CurrentUpdateRequest())));
    EXPECT_TRUE(catcher.urls.at(0).contains(QLatin1String("ver.php?e=launcher_dialogs_test&v=0.1.0.2&")));
}

TEST(PathForm, OnlyOkWithAFolderConfirms)
{
    const struct
    {
        const char *typed;
        bool ok;
        int result;
        const char *path;
    } cases[] = {
        {"/home/anna/Briefe", false, 0, "/start/"},
        {"/home/anna/Briefe", true, 1, "/home/anna/Briefe/"},
        {"/home/anna/", true, 1, "/home/anna/"},
        {"", true, 0, "/start/"},
    };
    for (const auto &c : cases) {
        TPathForm form;
        QString path = QStringLiteral("/start/");
        whenShown(&form, [&form, &c] {
            form.eOrdner()->setText(QString::fromUtf8(c.typed));
            (c.ok ? form.btOk() : form.btCancel())->click();
        });
        EXPECT_EQ(form.exec(QStringLiteral("Ordner für Briefe"), path), c.result) << c.typed;
        EXPECT_EQ(path, QString::fromUtf8(c.path)) << c.typed;
        EXPECT_EQ(form.lTitel()->text(), QStringLiteral("Ordner für Briefe"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Ordner"));
    }
}

TEST(PathForm, BrowsingStartsAtTheLastFolderAndFillsTheEdit)
{
    ScriptedInteraction scripted;
    scripted.fileAnswers.enqueue(QStringLiteral("/home/anna/Rechnungen"));
    scripted.fileAnswers.enqueue(QString());
    TPathForm form;
    QString path = QStringLiteral("/home/anna/");
    whenShown(&form, [&form] {
        form.findChild<QToolButton *>()->click();
        // A cancelled browse dialog leaves the edit as it was.
        form.findChild<QToolButton *>()->click();
        form.btOk()->click();
    });
    EXPECT_EQ(form.exec(QStringLiteral("Ordner"), path), 1);
    EXPECT_EQ(path, QStringLiteral("/home/anna/Rechnungen/"));
    ASSERT_EQ(scripted.fileDialogs.size(), 2);
    EXPECT_EQ(scripted.fileDialogs.at(0).folder, QStringLiteral("/home/anna/"));
    EXPECT_EQ(scripted.fileDialogs.at(1).folder, QStringLiteral("/home/anna/Rechnungen"));
}

TEST(AboutBox, ShowsVersionEditionAndTheFreeEditionNote)
{
    SetProgramName(QStringLiteral("Velmora"));
    SetProgramVersion(QStringLiteral("0.1.0.2"));
    SetEditionCode(QStringLiteral("VLM1-FREE"));
    SetEditionLabel(QStringLiteral("Freeware"));
    TAboutBox box;
    box.setNote(TAboutBox::freeEditionNote());
    const QStringList note = box.note().split(QLatin1Char('\n'));
    ASSERT_EQ(note.size(), 5);
    EXPECT_TRUE(note.at(2).isEmpty());
    for (int line : {0, 1, 3, 4})
        EXPECT_FALSE(note.at(line).isEmpty());

    whenShown(&box, [&box] { box.accept(); });
    box.exec();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(box.size(), QSize(360, 422));
    EXPECT_EQ(box.Prog()->text(), QStringLiteral("Velmora"));
    EXPECT_EQ(box.Ver()->text(), QStringLiteral("0.1.0.2, ") + ShortDateText(BuildDate().toLocalTime().date())
                                     + QStringLiteral("\nVLM1-FREE\nFreeware"));
    EXPECT_TRUE(box.lbShop()->text().startsWith(QLatin1String("Shop: ")));
    EXPECT_TRUE(box.lbHomepage()->text().contains(QLatin1String("example.invalid")));
    EXPECT_EQ(box.Memo()->textCursor().position(), 0);

    TAboutBox editorBox(TAboutBox::Style::StandAlone);
    SetProgramName(QStringLiteral("Text Editor"));
    SetProgramVersion(QStringLiteral("0.5.0.15"));
    whenShown(&editorBox, [&editorBox] { editorBox.accept(); });
    editorBox.exec();
    EXPECT_EQ(editorBox.Prog()->text(), QStringLiteral("Text Editor  v 0.5.0.15"));
    EXPECT_FALSE(editorBox.Ver()->isVisible());
}

TEST(ApplyColor, ColoursFormsBelowTheRootAndTheirParentColouredToolBars)
{
    QWidget form;
    auto *bar = new QToolBar(&form);
    auto *ownColour = new QToolBar(&form);
    ownColour->setAutoFillBackground(true);
    auto *owned = new QWidget(&form, Qt::Dialog);
    QWidget other;
    auto *ownedByOther = new QWidget(&other, Qt::Dialog);
    const QColor otherColour = other.palette().color(QPalette::Window);

    ApplyColor(QColor(166, 202, 240), &form);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(166, 202, 240));
    EXPECT_EQ(owned->palette().color(QPalette::Window), QColor(166, 202, 240));
    EXPECT_EQ(other.palette().color(QPalette::Window), otherColour);
    EXPECT_EQ(ownedByOther->palette().color(QPalette::Window), otherColour);
    EXPECT_TRUE(bar->styleSheet().contains(QLatin1String("#a6caf0")));
    EXPECT_TRUE(ownColour->styleSheet().isEmpty());

    // The system button face is drawn as $D6D6D6 in tool bars.
    ApplyColor(QApplication::palette().color(QPalette::Button), &form);
    EXPECT_TRUE(bar->styleSheet().contains(QLatin1String("#d6d6d6")));
}

TEST(Fonts, WindowsFamiliesResolveToInstalledOnes)
{
    InstallFontSubstitutes();
    for (const char *windows : {"Tahoma", "Arial", "Courier New", "Times New Roman"}) {
        const QString family = SuiteFontFamily(QLatin1String(windows));
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << windows;
        QFont font(QLatin1String(windows), 8);
        EXPECT_EQ(QFontInfo(font).family(), family) << windows;
        EXPECT_EQ(QFontInfo(font).pointSize(), 8) << windows;
    }
    EXPECT_TRUE(QFontInfo(QFont(QStringLiteral("Courier New"))).fixedPitch());
}

} // namespace
