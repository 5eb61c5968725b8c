#include "launcher/velmoramain.h"

#include "editors/textedit/editorbox.h"
#include "editors/textedit/textform.h"
#include "foundation/folders.h"
#include "launcher/launcherforms.h"
#include "launcher/velmoraprogram.h"
#include "scriptedinteraction.h"
#include "launcher/webhost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const char *const RunMark = "VELMORA_PORTABLE_RUN";

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(fileName);
    file.write(bytes);
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// What the copied program does in its portable folder: the launcher as it
// starts, every page of the shipped button file opened, a document saved.
void runLauncherWithEveryPage()
{
    ScriptedInteraction scripted;
    InitFolders();
    ASSERT_GT(PortableMode(), 0);
    std::unique_ptr<TVelmoraMain> main = StartVelmora();
    main->show();
    for (const char *id : {"acAddr", "acArticle", "acRtf", "acExpl", "acHome", "acWeb"})
        EXPECT_TRUE(main->clickButton(QString::fromLatin1(id))) << id;
    // A page that keeps something makes the engine write its storage.
    const QString page = DocFolder() + u"seite.html"_s;
    writeFile(page, "<script>localStorage.setItem('a', 'b'); document.cookie = 'c=d';</script>");
    auto *web = qobject_cast<TWebHost *>(main->LastForm());
    ASSERT_NE(web, nullptr);
    web->go(QUrl::fromLocalFile(page).toString());
    // Time for the web program to start its engine and load the page, which
    // is when it could write into the home folder.
    QTest::qWait(3000);
    ASSERT_TRUE(main->clickButton(u"acText"_s));
    auto *text = qobject_cast<TTextForm *>(main->LastForm());
    ASSERT_NE(text, nullptr);
    text->Editor()->setPlainText(u"Sehr geehrte Damen und Herren"_s);
    const QString letter = DocFolder() + u"brief.txt"_s;
    scripted.fileAnswers.enqueue(letter);
    // As the menu entry "Speichern unter" does.
    text->findChild<QAction *>(u"acSaveAs"_s)->trigger();
    EXPECT_TRUE(QFileInfo::exists(letter)) << qPrintable(scripted.lastText());
    EXPECT_TRUE(letter.startsWith(ProgramFolder() + u"data/"_s)) << qPrintable(letter);
    main->close();
    DestroyLauncherForms();
}

// A folder with Portable=1 beside the program: a run that opens every page
// and saves a document leaves the home folder as it found it.
TEST(PortableMode, ARunLeavesNothingInTheHomeFolder)
{
    if (qEnvironmentVariableIsSet(RunMark)) {
        runLauncherWithEveryPage();
        return;
    }
    QTemporaryDir root;
    const QString folder = root.filePath(u"Velmora"_s);
    const QString program = folder + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    // The web page is the program in bin/ beside the launcher.
    ASSERT_TRUE(QDir().mkpath(folder + u"/bin"_s));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VELMORA_PROGRAM_DIR") + u"/bin/velmora-web"_s, folder + u"/bin/velmora-web"_s));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString base = QFileInfo(program).completeBaseName();
    writeFile(folder + u'/' + base + u".ini"_s, "[" + base.toUtf8() + "]\r\nPortable=1\r\n");
    QFile shipped(QStringLiteral(VELMORA_SOURCE_DIR "/setup/_bt_mini.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    writeFile(folder + u"/setup/_bt_mini.ini"_s, shipped.readAll());
    const QString home = root.filePath(u"home"_s);
    ASSERT_TRUE(QDir().mkpath(home));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(u"HOME"_s, home);
    environment.insert(QString::fromLatin1(RunMark), u"1"_s);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, {u"--gtest_filter=PortableMode.*"_s});
    ASSERT_TRUE(run.waitForFinished(180000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().constData();
    const QStringList written = filesBelow(home);
    EXPECT_TRUE(written.isEmpty()) << qPrintable(written.join(u'\n'));
    EXPECT_TRUE(QFileInfo::exists(folder + u"/data/brief.txt"_s));
}

} // namespace
