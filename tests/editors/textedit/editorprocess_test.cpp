#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The editor as the launcher starts it: a process of its own that inherits
// the folder variables, found on the display by its window class.
class EditorProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_program = qEnvironmentVariable("VELMORA_PROGRAM_DIR") + QStringLiteral("/bin/editor");
        ASSERT_TRUE(QFileInfo(m_program).isExecutable()) << m_program.toStdString();
        m_doc = m_dir.filePath(QStringLiteral("Dokumente")) + u'/';
        m_dat = m_dir.filePath(QStringLiteral("Daten")) + u'/';
        ASSERT_TRUE(QDir().mkpath(m_doc + QStringLiteral("Text Editor")));
        ASSERT_TRUE(QDir().mkpath(m_dat));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("home"))));
    }

    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    void start(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_dir.filePath(QStringLiteral("home/.config")));
        environment.insert(QStringLiteral("Velmora_Doc"), m_doc);
        environment.insert(QStringLiteral("Velmora_Dat"), m_dat);
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(m_dir.path());
        m_process.start(m_program, arguments);
        ASSERT_TRUE(m_process.waitForStarted(10000));
    }

    // The process's current directory, which the start sets to DocFolder.
    QString currentDirectory() const
    {
        return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(m_process.processId()))
            .symLinkTarget();
    }

    // "instance" "Class" and the name of every top-level window with that class.
    QString windowOfClass(const QString &className) const
    {
        QProcess tree;
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        if (!tree.waitForFinished(5000))
            return QString();
        const QStringList lines = QString::fromLocal8Bit(tree.readAllStandardOutput()).split(u'\n');
        for (const QString &line : lines) {
            if (line.contains(u"\"" + className + u"\")"))
                return line.trimmed();
        }
        return QString();
    }

    template<typename Condition>
    bool waitFor(Condition condition) const
    {
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return condition();
    }

    QTemporaryDir m_dir;
    QString m_program;
    QString m_doc;
    QString m_dat;
    QProcess m_process;
};

TEST_F(EditorProcessTest, UsesTheLaunchersDocumentFolderAndShowsAnUntitledWindow)
{
    const QString argument = m_dir.filePath(QStringLiteral("argument.txt"));
    QFile file(argument);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nicht laden");
    file.close();

    start({argument});
    const QString docFolder = QDir(m_doc + QStringLiteral("Text Editor")).canonicalPath();
    EXPECT_TRUE(waitFor([&] { return currentDirectory() == docFolder; }))
        << currentDirectory().toStdString();
    // The window may be mapped a moment before its caption is set.
    QString window;
    EXPECT_TRUE(waitFor([&] {
        window = windowOfClass(QStringLiteral("TEditorMain"));
        return window.contains(QStringLiteral("\"Edit: \""));
    }));
    // The argument is not read: the caption names no file.
    EXPECT_TRUE(window.contains(QStringLiteral("\"Edit: \""))) << window.toStdString();
    EXPECT_EQ(m_process.state(), QProcess::Running);
}

} // namespace
