#include "launcher/buttonaction.h"
#include "launcher/buttonlist.h"

#include "foundation/error.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

ButtonList listOf(const QStringList &lines)
{
    ButtonList list;
    list.setLines(lines);
    return list;
}

TEST(ButtonList, FourLinesGiveTwoCategories)
{
    const ButtonList list = listOf({QStringLiteral("@office=Büro,1"), QStringLiteral("acAddr=Adressen"),
                                    QStringLiteral("@web=Internet"),
                                    QStringLiteral("acWeb1=Homepage,about:blank")});
    const QList<CatBt::Category> bar = list.categories();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar.at(0).caption, QStringLiteral("Büro"));
    EXPECT_TRUE(bar.at(0).expanded);
    EXPECT_EQ(bar.at(1).caption, QStringLiteral("Internet"));
    EXPECT_FALSE(bar.at(1).expanded);
    ASSERT_EQ(bar.at(0).buttons.size(), 1);
    EXPECT_EQ(bar.at(0).buttons.at(0).caption, QStringLiteral("Adressen"));
    EXPECT_EQ(bar.at(0).buttons.at(0).hint, QStringLiteral("acAddr"));
    ASSERT_EQ(bar.at(1).buttons.size(), 1);
    EXPECT_EQ(bar.at(1).buttons.at(0).hint, QStringLiteral("acWeb1"));
    EXPECT_EQ(list.parameters(QStringLiteral("acWeb1")), QStringLiteral("about:blank"));
}

TEST(ButtonList, ExpandedFlagIsReadAsYesWord)
{
    const struct
    {
        const char *value;
        bool expanded;
    } cases[] = {
        {"Büro,1", true},    {"Büro,ja", true}, {"Büro,X", true}, {"Büro,-1", true},
        {"Büro,0", false},   {"Büro", false},   {"Büro,", false}, {"Büro,nein", false},
        {"Büro,2,x", true},
    };
    for (const auto &c : cases) {
        const ButtonList list =
            listOf({QStringLiteral("@a=") + QString::fromUtf8(c.value), QStringLiteral("acX=X")});
        ASSERT_EQ(list.categories().size(), 1) << c.value;
        EXPECT_EQ(list.categories().at(0).expanded, c.expanded) << c.value;
        EXPECT_EQ(list.categories().at(0).caption, QStringLiteral("Büro")) << c.value;
    }
}

TEST(ButtonList, CommentsEmptyValuesAndLinesWithoutEqualsBuildNothing)
{
    const ButtonList list = listOf({QStringLiteral("@a=Texte,1"), QStringLiteral(";acText=Text"),
                                    QStringLiteral("acText="), QStringLiteral("acRtf"),
                                    QStringLiteral(""), QStringLiteral("=Ohne Namen"),
                                    QStringLiteral("@b="), QStringLiteral("acHome=Start")});
    const QList<CatBt::Category> bar = list.categories();
    ASSERT_EQ(bar.size(), 1);
    ASSERT_EQ(bar.at(0).buttons.size(), 1);
    EXPECT_EQ(bar.at(0).buttons.at(0).hint, QStringLiteral("acHome"));
}

TEST(ButtonList, RepeatedNamesTakeTheFirstValue)
{
    const ButtonList list = listOf({QStringLiteral("@x=Eins,1"), QStringLiteral("acWeb=Erste,http://a"),
                                    QStringLiteral("@x=Zwei,0"), QStringLiteral("acWeb=Zweite,http://b")});
    const QList<CatBt::Category> bar = list.categories();
    // The second "@x" line opens another category, captioned from the first.
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar.at(1).caption, QStringLiteral("Eins"));
    EXPECT_TRUE(bar.at(1).expanded);
    for (const CatBt::Category &category : bar) {
        ASSERT_EQ(category.buttons.size(), 1);
        EXPECT_EQ(category.buttons.at(0).caption, QStringLiteral("Erste"));
    }
    EXPECT_EQ(list.parameters(QStringLiteral("acWeb")), QStringLiteral("http://a"));
}

TEST(ButtonList, ButtonsBeforeTheFirstCategoryGoToAllgemein)
{
    const ButtonList list = listOf({QStringLiteral("acHome=Start"), QStringLiteral("@a=Büro,1"),
                                    QStringLiteral("acAddr=Adressen")});
    const QList<CatBt::Category> bar = list.categories();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar.at(0).caption, QStringLiteral("Allgemein"));
    EXPECT_TRUE(bar.at(0).expanded);
    EXPECT_EQ(bar.at(0).buttons.at(0).hint, QStringLiteral("acHome"));
}

TEST(ButtonList, ParametersKeepFurtherCommasAndEquals)
{
    const ButtonList list =
        listOf({QStringLiteral("acWebNews=Nachrichten,https://x.invalid/?a=1,b=2"),
                QStringLiteral("acShell_Mail=Post"), QStringLiteral("acApp_X=Prog,@TX:Titel,prog --a,b")});
    EXPECT_EQ(list.parameters(QStringLiteral("acWebNews")), QStringLiteral("https://x.invalid/?a=1,b=2"));
    EXPECT_EQ(list.parameters(QStringLiteral("acShell_Mail")), QString());
    EXPECT_EQ(list.parameters(QStringLiteral("acApp_X")), QStringLiteral("@TX:Titel,prog --a,b"));
    EXPECT_EQ(list.parameters(QStringLiteral("acMissing")), QString());
}

TEST(ButtonList, ResolvingProgramsRewritesOrDeletesAppLines)
{
    ButtonList list = listOf({QStringLiteral("@a=Programme,1"),
                              QStringLiteral("acApp_Text=Texte,@TEditorMain,editor"),
                              QStringLiteral("acApp_Gone=Fehlt,@TGone,gone"),
                              QStringLiteral("acApp_Web=Seite,Titel,@https://x.invalid/"),
                              QStringLiteral("acApp_None=Ohne,@TNone"),
                              QStringLiteral("acText=Text,editor")});
    QStringList asked;
    list.resolvePrograms([&](const QString &program) {
        asked.append(program);
        if (program == QLatin1String("editor"))
            return QStringLiteral("/opt/velmora/bin/editor");
        if (program.startsWith(QLatin1Char('@')))
            return program;
        return QString();
    });
    // Last line first.
    EXPECT_EQ(asked, (QStringList{QString(), QStringLiteral("@https://x.invalid/"),
                                  QStringLiteral("gone"), QStringLiteral("editor")}));
    EXPECT_EQ(list.lines(),
              (QStringList{QStringLiteral("@a=Programme,1"),
                           QStringLiteral("acApp_Text=Texte,@TEditorMain,/opt/velmora/bin/editor"),
                           QStringLiteral("acApp_Web=Seite,Titel,@https://x.invalid/"),
                           QStringLiteral("acText=Text,editor")}));
}

TEST(ButtonList, LoadsAnyEncodingAndReportsAMissingFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("_bt.ini"));
    const QByteArray variants[] = {
        QByteArray("@a=B\xfcro,1\r\nacAddr=Adressen\r\n"),               // Windows-1252
        QByteArray("\xef\xbb\xbf@a=B\xc3\xbcro,1\nacAddr=Adressen\n"),   // UTF-8 with BOM
        QByteArray("@a=B\xc3\xbcro,1\nacAddr=Adressen"),                 // UTF-8, no final line end
    };
    for (const QByteArray &bytes : variants) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ButtonList list;
        list.load(name);
        EXPECT_EQ(list.lines(),
                  (QStringList{QStringLiteral("@a=Büro,1"), QStringLiteral("acAddr=Adressen")}));
    }

    ButtonList list;
    list.setLines({QStringLiteral("acHome=Start")});
    EXPECT_THROW(list.load(dir.filePath(QStringLiteral("missing.ini"))), VelmoraError);
    EXPECT_EQ(list.lines().size(), 1);
}

TEST(ButtonAction, NamedRowsMatchExactlyPrefixRowsByTheirStart)
{
    const struct
    {
        const char *id;
        ButtonAction action;
    } cases[] = {
        {"PanelT", ButtonAction::ShowTop},       {"PanelB", ButtonAction::ShowBottom},
        {"PanelTx", ButtonAction::None},         {"acExit", ButtonAction::Exit},
        {"acCloseAll", ButtonAction::CloseAll},  {"acClose", ButtonAction::CloseApp},
        {"acClosed", ButtonAction::None},        {"acHome", ButtonAction::Home},
        {"acAddr", ButtonAction::Addresses},     {"acAddress", ButtonAction::None},
        {"acArticle", ButtonAction::Articles},   {"acText", ButtonAction::Text},
        {"acTextNotes", ButtonAction::Text},     {"acRtf2", ButtonAction::Rtf},
        {"acWeb", ButtonAction::Web},            {"acWebNews", ButtonAction::Web},
        {"acweb", ButtonAction::None},           {"acExplDocs", ButtonAction::Explorer},
        {"acShell_Mail", ButtonAction::Shell},   {"acShell", ButtonAction::None},
        {"acApp_Text", ButtonAction::App},       {"acApp", ButtonAction::None},
        {"", ButtonAction::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ButtonActionOf(QString::fromLatin1(c.id)), c.action) << c.id;
}

} // namespace
