// The two-way CardDAV sync of the address book against private Radicale
// servers on loopback, their storage without an fsync for every item (they
// are thrown away):
//
//   carddav_bench [records] [folder] [uploads]
//
// 1. The first sync up: `uploads` of the generated addresses (default: all
//    records) into an empty address book, set against curl putting the same
//    cards one after another into the empty address book of a second
//    Radicale at the same time.
// 2. The first sync down: `records` cards, written into a third server's
//    storage as Radicale keeps them, into an empty database.
// 3. A sync with nothing changed on either side (best of three). Goal: 0.5 s.
// Figures: wall seconds, the CPU seconds of this process (our client and
// SQLite) and those of the Radicale that served it.

#include "benchsupport.h"
#include "radicaleserver.h"

#include "database/address/addressrules.h"
#include "database/address/vcardexchange.h"
#include "database/adolib/adolib.h"
#include "database/carddav/carddavbook.h"
#include "database/carddav/carddavsync.h"
#include "database/carddav/cardmerge.h"
#include "database/carddav/davclient.h"
#include "database/dataset/sqltable.h"
#include "database/engines/connection.h"
#include "foundation/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

double ownCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of a running process, from /proc.
double processCpuSeconds(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

struct Cost
{
    double wall = 0;
    double ours = 0;
    double server = 0;
};

Cost measured(const RadicaleServer &server, const std::function<void()> &work)
{
    const double ours = ownCpuSeconds();
    const double theirs = processCpuSeconds(server.processId());
    Cost cost;
    cost.wall = timed(work);
    cost.ours = ownCpuSeconds() - ours;
    cost.server = processCpuSeconds(server.processId()) - theirs;
    return cost;
}

// A figure below zero was not measured.
void print(const char *what, const Cost &cost)
{
    const auto figure = [](double seconds) {
        return seconds < 0 ? QByteArray("          –") : QByteArray::number(seconds, 'f', 2).rightJustified(9) + " s";
    };
    std::printf("%s %s %s %s\n", benchLabel(what).constData(), figure(cost.wall).constData(), figure(cost.ours).constData(),
                figure(cost.server).constData());
    std::fflush(stdout);
}

CardDavReport sync(const QString &file, RadicaleServer &server)
{
    TADOLib lib;
    Connection connection;
    lib.ADOOpen(&connection, file);
    SqlTable table(connection.engine(), u"Address"_s);
    table.open();
    table.setBeforePost([&lib](DataSet &record) { AddressBeforePost(record, lib); });
    DavClient client(server.user(), server.password());
    CardDavBook book(client, CardDavBook::discover(client, server.root()));
    return CardDavSync(table, book, {}).run();
}

// The first count addresses of file as the cards the sync sends.
QList<QByteArray> cardsOf(const QString &file, int count, const QString &scratch)
{
    Connection connection;
    TADOLib().ADOOpen(&connection, file);
    SqlTable table(connection.engine(), u"Address"_s);
    table.open();
    VCardExport(table, scratch, true);
    QFile exported(scratch);
    exported.open(QIODevice::ReadOnly);
    const QByteArray all = exported.readAll();
    static const QByteArray end = "END:VCARD\r\n";
    QList<QByteArray> cards;
    for (qsizetype from = 0, at = 0; cards.size() < count && (at = all.indexOf(end, from)) >= 0; from = at + end.size())
        cards.append(CardForServer(all.mid(from, at + end.size() - from)));
    QFile::remove(scratch);
    return cards;
}

bool started(RadicaleServer &server)
{
    if (server.start())
        return true;
    std::fprintf(stderr, "carddav_bench: %s\n", qPrintable(server.error()));
    return false;
}

// curl putting each card as a new one, one after another on one connection
// where the server keeps it; started now, its wall time once it has ended.
class CurlUploads
{
public:
    CurlUploads(const QList<QByteArray> &cards, const RadicaleServer &server, const QUrl &book, const QDir &folder)
    {
        // The login goes in the configuration file, never on a command line.
        QFile config(folder.filePath(u"curl.conf"_s));
        config.open(QIODevice::WriteOnly);
        config.write("silent\nfail\nuser = \"" + (server.user() + u':' + server.password()).toUtf8()
                     + "\"\nheader = \"Expect:\"\nheader = \"If-None-Match: *\"\nheader = \"Content-Type: text/vcard; charset=utf-8\"\n");
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const QString file = folder.filePath(u"card%1.vcf"_s.arg(i));
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(cards.at(i));
            const QUrl url = book.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + u".vcf"_s));
            config.write("url = \"" + url.toEncoded() + "\"\nupload-file = \"" + file.toUtf8() + "\"\noutput = \"/dev/null\"\n");
        }
        config.close();
        QObject::connect(&m_process, &QProcess::finished, [this] { m_wall = m_timer.nsecsElapsed() / 1e9; });
        m_timer.start();
        m_process.start(u"curl"_s, {u"--config"_s, config.fileName()});
    }

    // Waits for curl; its wall seconds, negative when it failed.
    double wall()
    {
        m_process.waitForFinished(-1);
        return m_process.exitCode() == 0 ? m_wall : -1;
    }

private:
    QProcess m_process;
    QElapsedTimer m_timer;
    double m_wall = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int count = 0;
    const QStringList arguments = QCoreApplication::arguments();
    const QString source = addressDatabase("CardDAV-Abgleich", arguments, &count);
    if (source.isEmpty())
        return 2;
    if (RadicaleServer::program().isEmpty() || QStandardPaths::findExecutable(u"curl"_s).isEmpty()) {
        std::fprintf(stderr, "carddav_bench: Radicale and curl are needed\n");
        return 2;
    }
    const int uploads = std::min(count, arguments.size() > 3 ? arguments.at(3).toInt() : count);
    QTemporaryDir scratch;
    const QDir folder(scratch.path());
    const QString up = folder.filePath(u"up.mdb"_s);
    const QString down = folder.filePath(u"down.mdb"_s);
    try {
        // The upload's records: the first `uploads` of the generated ones.
        QFile::copy(source, up);
        {
            Connection connection;
            TADOLib().ADOOpen(&connection, up);
            connection.engine()->exec(u"delete from Address where Id not in (select Id from Address order by Id limit ?)"_s,
                                      {uploads});
        }
        const QList<QByteArray> upCards = cardsOf(up, uploads, folder.filePath(u"up.vcf"_s));

        RadicaleServer ours(RadicaleServer::Scheme::Http, RadicaleServer::Storage::Unsynced);
        RadicaleServer theirs(RadicaleServer::Scheme::Http, RadicaleServer::Storage::Unsynced);
        RadicaleServer filled(RadicaleServer::Scheme::Http, RadicaleServer::Storage::Unsynced);
        if (!started(ours) || !started(theirs) || !started(filled))
            return 1;
        ours.createAddressBook();
        const QUrl theirBook = theirs.createAddressBook();

        std::printf("%s %11s %11s %11s\n", benchLabel("").constData(), "Zeit", "unsere CPU", "Radicale");
        QDir(folder.filePath(u"curl"_s)).mkpath(u"."_s);
        const double theirStart = processCpuSeconds(theirs.processId());
        CurlUploads curl(upCards, theirs, theirBook, QDir(folder.filePath(u"curl"_s)));
        CardDavReport report;
        const Cost sent = measured(ours, [&] { report = sync(up, ours); });
        if (report.sentNew != uploads)
            throw VelmoraError(u"%1 statt %2 Karten gesendet"_s.arg(report.sentNew).arg(uploads));
        const Cost curlCost{curl.wall(), -1, processCpuSeconds(theirs.processId()) - theirStart};
        std::printf("%d Karten hinauf\n", uploads);
        print("  erster Abgleich, 6 Anfragen zugleich", sent);
        print("  curl, eine nach der anderen", curlCost);

        // The download's cards, written as Radicale stores them, and read
        // once so that its cache is made before the clock runs.
        const QList<QByteArray> downCards = uploads == count ? upCards : cardsOf(source, count, folder.filePath(u"down.vcf"_s));
        filled.createAddressBook();
        filled.kill();
        for (const QByteArray &card : downCards) {
            QFile file(QDir(filled.addressBookFolder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + u".vcf"_s));
            file.open(QIODevice::WriteOnly);
            file.write(card);
        }
        if (!started(filled))
            return 1;
        {
            // Radicale reads every card first, which takes longer than a request may.
            DavClient client(filled.user(), filled.password(), 3600000);
            CardDavBook(client, CardDavBook::discover(client, filled.root())).list();
        }
        CreateAddressDatabase(down);
        const Cost received = measured(filled, [&] { report = sync(down, filled); });
        if (report.receivedNew != count)
            throw VelmoraError(u"%1 statt %2 Karten empfangen"_s.arg(report.receivedNew).arg(count));
        std::printf("%d Karten herab\n", count);
        print("  erster Abgleich", received);

        Cost unchanged;
        for (int run = 0; run < 3; ++run) {
            const Cost next = measured(filled, [&] { report = sync(down, filled); });
            if (report.sentNew + report.sentChanged + report.receivedNew + report.receivedChanged != 0)
                throw VelmoraError(u"Der Abgleich ohne Änderung hat etwas übertragen."_s);
            if (run == 0 || next.wall < unchanged.wall)
                unchanged = next;
        }
        print("  Abgleich ohne Änderung (Ziel 0,5 s)", unchanged);
    } catch (const VelmoraError &error) {
        std::fprintf(stderr, "carddav_bench: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
