#include "database/jet/jetfile.h"

#include "database/engines/databaseerror.h"
#include "database/jet/jetstream.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <sys/prctl.h>

#include <csignal>

namespace {

// Looked for beside the running program and in its bin folder, then in the
// program folder a test run names.
QString readerProgram()
{
    const QString name = QStringLiteral("velmora-jetread");
    QStringList folders = {QCoreApplication::applicationDirPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/bin")};
    const QString programs = qEnvironmentVariable("VELMORA_PROGRAM_DIR");
    if (!programs.isEmpty())
        folders.append(programs + QStringLiteral("/bin"));
    for (const QString &folder : folders) {
        const QFileInfo program(QDir(folder).filePath(name));
        if (program.isExecutable())
            return program.filePath();
    }
    // Never a program of that name from PATH: it would get the user's file.
    throw DatabaseError(QStringLiteral("Das Leseprogramm %1 für Jet-Dateien fehlt (gesucht in %2).")
                            .arg(name, folders.join(QStringLiteral(", "))));
}

} // namespace

// One run of the reader program and the messages it sends.
class JetReaderProcess
{
public:
    JetReaderProcess(const QString &fileName, const QString &table, const JetAlive &alive)
        : m_fileName(fileName), m_table(table), m_alive(alive)
    {
        m_stream.setVersion(JetStreamVersion);
        m_stream.setDevice(&m_process);
        // libmdb's English warnings stay off the terminal; the messages that
        // matter come back in the stream.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        QStringList arguments = {fileName};
        if (!table.isEmpty())
            arguments.append(table);
        m_process.start(readerProgram(), arguments, QIODevice::ReadOnly);
        if (!m_process.waitForStarted())
            throw DatabaseError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: Das Leseprogramm "
                                               "velmora-jetread lässt sich nicht starten (%2).")
                                    .arg(m_fileName, m_process.errorString()));
    }

    ~JetReaderProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for the next message and leaves its values in body(); raises for
    // a failure the reader sends, its crash, its silence and a stop.
    JetMessage next()
    {
        QElapsedTimer quiet;
        quiet.start();
        for (;;) {
            m_stream.startTransaction();
            m_stream >> m_message;
            if (m_stream.commitTransaction())
                break;
            // Taken first: what alive's events and the wait read is new.
            const qint64 buffered = m_process.bytesAvailable();
            if (m_alive && !m_alive())
                throw stop(QStringLiteral("Das Lesen wurde abgebrochen."));
            if (m_process.waitForReadyRead(100)) {
                quiet.restart();
            } else if (m_process.state() == QProcess::NotRunning) {
                // What it wrote before it ended may have come with its end.
                if (m_process.bytesAvailable() != buffered)
                    continue;
                // An exit code without a message is a crash that a sanitizer caught.
                const bool crashed = m_process.exitStatus() == QProcess::CrashExit || m_process.exitCode() != 0;
                throw stop(crashed
                               ? QStringLiteral("Das Leseprogramm ist %1 abgestürzt; die Datei ist wohl beschädigt.").arg(where())
                               : QStringLiteral("Das Leseprogramm hat %1 vorzeitig aufgehört; die Datei ist wohl beschädigt.").arg(where()));
            } else if (quiet.elapsed() > JetFile::StallSeconds * 1000) {
                throw stop(QStringLiteral("Das Leseprogramm hat %1 %2 Sekunden lang nichts geliefert und wurde beendet; "
                                          "die Datei ist wohl beschädigt.")
                               .arg(where())
                               .arg(JetFile::StallSeconds));
            }
        }
        m_body = std::make_unique<QDataStream>(m_message);
        m_body->setVersion(JetStreamVersion);
        JetMessage tag{};
        *m_body >> tag;
        if (tag == JetMessage::Failure) {
            QString message;
            *m_body >> message;
            throw stop(message);
        }
        return tag;
    }

    QDataStream &body() { return *m_body; }

    // Raises for values the program did not expect from the reader.
    void check(bool expected)
    {
        if (!expected || m_body->status() != QDataStream::Ok)
            throw stop(QStringLiteral("Das Leseprogramm hat %1 unverständliche Daten geliefert.").arg(where()));
    }

private:
    QString where() const
    {
        return m_table.isEmpty() ? QStringLiteral("beim Lesen des Inhaltsverzeichnisses")
                                 : QStringLiteral("beim Lesen der Tabelle \"%1\"").arg(m_table);
    }

    DatabaseError stop(const QString &why)
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        if (why.contains(m_fileName))
            return DatabaseError(why);
        return DatabaseError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(m_fileName, why));
    }

    QString m_fileName;
    QString m_table;
    JetAlive m_alive;
    QProcess m_process;
    QDataStream m_stream;
    QByteArray m_message;
    std::unique_ptr<QDataStream> m_body;
};

JetFile::JetFile(const QString &fileName, JetAlive alive)
    : m_fileName(fileName), m_alive(std::move(alive))
{
    if (!QFileInfo::exists(fileName))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(fileName));
    JetReaderProcess reader(fileName, QString(), m_alive);
    const JetMessage tag = reader.next();
    qint32 version = 0;
    reader.body() >> version >> m_tables;
    reader.check(tag == JetMessage::Catalog && (version == 3 || version == 4));
    m_version = version;
}

JetFile::~JetFile() = default;

std::unique_ptr<JetTable> JetFile::table(const QString &name)
{
    auto reader = std::make_unique<JetReaderProcess>(m_fileName, name, m_alive);
    return std::unique_ptr<JetTable>(new JetTable(std::move(reader)));
}

JetTable::JetTable(std::unique_ptr<JetReaderProcess> reader)
    : m_reader(std::move(reader))
{
    const JetMessage tag = m_reader->next();
    m_reader->body() >> m_name >> m_rowCount >> m_columns;
    m_reader->check(tag == JetMessage::Table);
    m_row.resize(m_columns.size());
}

JetTable::~JetTable() = default;

bool JetTable::next()
{
    if (!m_reader)
        return false;
    const JetMessage tag = m_reader->next();
    if (tag == JetMessage::End) {
        m_reader.reset();
        return false;
    }
    m_reader->body() >> m_row;
    m_reader->check(tag == JetMessage::Row && m_row.size() == m_columns.size());
    return true;
}
