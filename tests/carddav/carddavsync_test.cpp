#include "addressdatabase.h"
#include "commandlinerun.h"
#include "digestproxy.h"
#include "qtprinters.h"
#include "radicaleserver.h"
#include "testserver.h"

#include "database/address/addressrules.h"
#include "database/address/vcardexchange.h"
#include "database/adolib/adolib.h"
#include "database/carddav/carddavbook.h"
#include "database/carddav/carddavsync.h"
#include "database/carddav/davclient.h"
#include "database/dataset/sqltable.h"
#include "database/engines/engine.h"
#include "database/schema/schemas.h"
#include "foundation/error.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An address database synced with one address book.
class Addresses : public AddressDatabase
{
public:
    using AddressDatabase::AddressDatabase;

    // count addresses named "<stem><n>", inserted in one transaction.
    void generate(int count, const QString &stem)
    {
        Transaction transaction(engine());
        const QDateTime created(QDate(2026, 11, 2), QTime(0, 0));
        for (int i = 0; i < count; ++i) {
            engine().exec(u"insert into Address (Id, DateCrea, DateMut, AddrId, Name, Firstname, Company, City, Zip, Phone, "
                          u"EMail) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                          {i + 1, created, created, u"%1%2"_s.arg(stem.left(8).toUpper()).arg(i, 4, 10, QChar(u'0')), u"%1%2"_s.arg(stem).arg(i),
                           u"Jörg"_s, i % 3 == 0 ? u"Müller & Söhne; AG"_s : QString(), u"Zürich"_s, u"80%1"_s.arg(i % 100),
                           u"+41 44 %1"_s.arg(1000000 + i), u"n%1@example.ch"_s.arg(i)});
        }
        transaction.commit();
        table->refresh();
    }

    void set(const QString &addrId, const QString &field, const QVariant &value)
    {
        ASSERT_TRUE(table->locate(u"AddrId"_s, addrId)) << addrId.toStdString();
        table->edit();
        table->fieldByName(field)->setValue(value);
        table->post();
    }

    void remove(const QString &addrId)
    {
        ASSERT_TRUE(table->locate(u"AddrId"_s, addrId));
        table->remove();
    }

    QString value(const QString &addrId, const QString &field)
    {
        return table->locate(u"AddrId"_s, addrId) ? table->fieldByName(field)->value().toString() : u"(keine)"_s;
    }

    int count() { return int(records().size()); }

    CardDavReport sync(RadicaleServer &server, CardDavSync::Handlers handlers = {})
    {
        DavClient client(server.user(), server.password());
        return sync(client, CardDavBook::discover(client, server.root()), std::move(handlers));
    }

    CardDavReport sync(DavClient &client, const QUrl &url, CardDavSync::Handlers handlers = {})
    {
        CardDavBook book(client, url);
        return CardDavSync(*table, book, std::move(handlers)).run();
    }
};

// The first field in which two sets of records differ, empty when none. A
// null text and an empty one count as one, as the vCard mapping knows them.
QString difference(const QMap<QString, QVariantMap> &a, const QMap<QString, QVariantMap> &b)
{
    if (a.keys() != b.keys())
        return u"AddrIds: %1 / %2"_s.arg(a.keys().join(u','), b.keys().join(u','));
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        for (auto field = it->cbegin(); field != it->cend(); ++field) {
            const QVariant other = b.value(it.key()).value(field.key());
            const auto blank = [](const QVariant &value) {
                return value.isNull() || (value.userType() == QMetaType::QString && value.toString().isEmpty());
            };
            if (blank(field.value()) ? !blank(other) : field.value() != other)
                return u"%1.%2: %3 / %4"_s.arg(it.key(), field.key(), field.value().isNull() ? u"null"_s : field.value().toString(),
                                               other.isNull() ? u"null"_s : other.toString());
        }
    }
    return {};
}

class CardDavSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VELMORA_REQUIRE_RADICALE(server);
        bookUrl = server.createAddressBook();
        here = std::make_unique<Addresses>(dir.filePath(u"here.mdb"_s));
        there = std::make_unique<Addresses>(dir.filePath(u"there.mdb"_s));
    }

    DavClient client() { return DavClient(server.user(), server.password()); }

    QList<CardDavEntry> serverCards()
    {
        DavClient davClient = client();
        return CardDavBook(davClient, bookUrl).list();
    }

    // The UIDs of every card on the server, in a multiset's count.
    QMap<QString, int> serverUids()
    {
        DavClient davClient = client();
        CardDavBook book(davClient, bookUrl);
        QStringList hrefs;
        for (const CardDavEntry &entry : book.list())
            hrefs.append(entry.href);
        QMap<QString, int> uids;
        for (const CardDavCard &card : book.fetch(hrefs)) {
            const qsizetype at = card.data.indexOf("\nUID:");
            const qsizetype end = card.data.indexOf('\r', at + 1);
            ++uids[QString::fromUtf8(card.data.mid(at + 5, end - at - 5))];
        }
        return uids;
    }

    QTemporaryDir dir;
    RadicaleServer server;
    QUrl bookUrl;
    std::unique_ptr<Addresses> here;
    std::unique_ptr<Addresses> there;
};

TEST_F(CardDavSyncTest, DiscoversTheAddressBookFromEveryStartingPoint)
{
    DavClient davClient = client();
    for (const QUrl &start : {server.root(), server.root().resolved(QUrl(u".well-known/carddav"_s)),
                              server.root().resolved(QUrl(u"anna/"_s)), bookUrl})
        EXPECT_EQ(CardDavBook::discover(davClient, start), bookUrl) << start.toString().toStdString();
}

TEST_F(CardDavSyncTest, RefusedLoginsAndDeadServersAreSaidInGerman)
{
    DavClient wrong(server.user(), u"Xq7-unbekannt"_s);
    try {
        CardDavBook::discover(wrong, server.root());
        FAIL() << "a wrong password was taken";
    } catch (const VelmoraError &error) {
        EXPECT_TRUE(error.message().contains(u"Anmeldung als \"anna\" abgelehnt"_s)) << error.what();
        EXPECT_FALSE(error.message().contains(u"Xq7-unbekannt"_s));
    }
    server.kill();
    DavClient davClient = client();
    try {
        CardDavBook::discover(davClient, server.root());
        FAIL() << "a stopped server answered";
    } catch (const VelmoraError &error) {
        EXPECT_TRUE(error.message().contains(u"nimmt keine Verbindung an"_s)) << error.what();
    }
}

// A server that takes the connection and never answers.
TEST(DavClientTest, AServerThatDoesNotAnswerTimesOutWithAGermanMessage)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    DavClient davClient(u"anna"_s, u"x"_s, 300);
    try {
        davClient.send("PROPFIND", QUrl(u"http://127.0.0.1:%1/"_s.arg(silent.serverPort())));
        FAIL() << "an answer came";
    } catch (const VelmoraError &error) {
        EXPECT_EQ(error.message(), u"Der Server 127.0.0.1:%1 hat nicht innerhalb einer Sekunde geantwortet."_s.arg(silent.serverPort()));
    }
}

TEST(CardDavHttpsTest, AnUntrustedCertificateStopsUntilThatOneIsAccepted)
{
    RadicaleServer server(RadicaleServer::Scheme::Https);
    VELMORA_REQUIRE_RADICALE(server);
    ASSERT_FALSE(server.certificateDigest().isEmpty());
    const QUrl book = server.createAddressBook();
    DavClient client(server.user(), server.password());
    try {
        CardDavBook::discover(client, server.root());
        FAIL() << "a self-signed certificate was trusted";
    } catch (const DavCertificateError &error) {
        EXPECT_TRUE(error.message().startsWith(u"Das Zertifikat des Servers 127.0.0.1:"_s)) << error.what();
        EXPECT_TRUE(error.message().contains(u"nicht vertrauenswürdig"_s)) << error.what();
        EXPECT_EQ(error.sha256(), server.certificateDigest());
    }
    client.setAcceptedCertificate(QByteArray(64, '0'));
    EXPECT_THROW(CardDavBook::discover(client, server.root()), DavCertificateError);
    client.setAcceptedCertificate(server.certificateDigest());
    EXPECT_EQ(CardDavBook::discover(client, server.root()), book);
}

// Radicale speaks only Basic: lighttpd in front of it asks for a Digest
// login, and the cards go through it both ways.
TEST(CardDavDigestTest, ADigestLoginThroughAWebServerInFrontSyncsBothWays)
{
    RadicaleServer radicale(RadicaleServer::Scheme::Http, RadicaleServer::Storage::Synced, RadicaleServer::Login::ByProxy);
    VELMORA_REQUIRE_RADICALE(radicale);
    if (DigestProxy::program().isEmpty()) {
        if (qgetenv("CI") == "true")
            FAIL() << "lighttpd is not installed; the Digest test cannot run in CI";
        GTEST_SKIP() << "lighttpd is not installed";
    }
    const QUrl direct = radicale.createAddressBook();
    DigestProxy proxy(radicale);
    ASSERT_TRUE(proxy.start()) << proxy.error().toStdString();
    const QUrl book = proxy.root().resolved(QUrl(direct.path()));

    DavClient wrong(radicale.user(), u"falsch"_s);
    try {
        CardDavBook(wrong, book).list();
        FAIL() << "a wrong password was taken";
    } catch (const VelmoraError &error) {
        EXPECT_TRUE(error.message().contains(u"Anmeldung als \"anna\" abgelehnt"_s)) << error.what();
    }
    QTemporaryDir dir;
    Addresses here(dir.filePath(u"here.mdb"_s));
    Addresses there(dir.filePath(u"there.mdb"_s));
    here.generate(40, u"Digest"_s);
    DavClient client(radicale.user(), proxy.password());
    EXPECT_EQ(here.sync(client, book).sentNew, 40);
    EXPECT_EQ(there.sync(client, book).receivedNew, 40);
    EXPECT_EQ(difference(there.records(), here.records()), QString());
    DavClient behind(radicale.user(), radicale.password());
    EXPECT_EQ(CardDavBook(behind, direct).list().size(), 40);
}

TEST_F(CardDavSyncTest, FirstSyncOfAThousandAddressesGoesEachWayAndTheNextDoesNothing)
{
    here->generate(1000, u"Meier"_s);
    const CardDavReport up = here->sync(server);
    EXPECT_EQ(up.sentNew, 1000);
    EXPECT_EQ(serverCards().size(), 1000);

    const CardDavReport down = there->sync(server);
    EXPECT_EQ(down.receivedNew, 1000);
    EXPECT_EQ(down.sentNew, 0);
    EXPECT_EQ(difference(there->records(), here->records()), QString());

    for (Addresses *side : {here.get(), there.get()}) {
        const CardDavReport again = side->sync(server);
        EXPECT_EQ(again.sentNew + again.sentChanged + again.receivedNew + again.receivedChanged + again.deletedHere
                      + again.deletedThere,
                  0);
    }
}

TEST_F(CardDavSyncTest, ChangesOnEitherSideArrive)
{
    here->generate(3, u"Huber"_s);
    here->sync(server);
    there->sync(server);

    here->set(u"HUBER0001"_s, u"City"_s, u"Bern"_s);
    EXPECT_EQ(here->sync(server).sentChanged, 1);
    EXPECT_EQ(there->sync(server).receivedChanged, 1);
    EXPECT_EQ(there->value(u"HUBER0001"_s, u"City"_s), u"Bern"_s);

    there->set(u"HUBER0002"_s, u"Note"_s, u"Zeile eins\nZeile zwei"_s);
    // A picture survives a server that keeps data URIs only up to their comma.
    there->set(u"HUBER0002"_s, u"Picture"_s,
               QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
    there->sync(server);
    here->sync(server);
    EXPECT_EQ(difference(here->records(), there->records()), QString());
}

struct ConflictCase
{
    const char *name;
    CardDavResolution choice;
    QStringList citiesThere;   // of the records in the end, sorted
    QStringList citiesHere;
};

class ConflictTest : public CardDavSyncTest, public ::testing::WithParamInterface<ConflictCase>
{
};

QStringList cities(Addresses &side)
{
    QStringList all;
    for (const QVariantMap &record : side.records())
        all.append(record.value(u"City"_s).toString());
    all.sort();
    return all;
}

TEST_P(ConflictTest, BothVersionsAreShownAndTheChoiceHolds)
{
    const ConflictCase &test = GetParam();
    here->generate(1, u"Keller"_s);
    here->sync(server);
    there->sync(server);
    here->set(u"KELLER0000"_s, u"City"_s, u"Bern"_s);
    here->sync(server);
    there->set(u"KELLER0000"_s, u"City"_s, u"Basel"_s);

    QList<CardDavConflict> shown;
    CardDavSync::Handlers handlers;
    handlers.conflict = [&](const CardDavConflict &conflict) {
        shown.append(conflict);
        return test.choice;
    };
    const CardDavReport report = there->sync(server, handlers);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().local.contains("Basel"));
    EXPECT_TRUE(shown.first().server.contains("Bern"));
    EXPECT_EQ(shown.first().name, u"Jörg Keller0 (Müller & Söhne; AG)"_s);
    EXPECT_EQ(report.conflictsLeft.isEmpty(), test.choice != CardDavResolution::Leave);

    here->sync(server);
    EXPECT_EQ(cities(*there), test.citiesThere);
    EXPECT_EQ(cities(*here), test.citiesHere);
    // A conflict left is asked again; a resolved one is gone.
    shown.clear();
    there->sync(server, handlers);
    EXPECT_EQ(shown.size(), test.choice == CardDavResolution::Leave ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ConflictTest,
    ::testing::Values(ConflictCase{"local", CardDavResolution::Local, {u"Basel"_s}, {u"Basel"_s}},
                      ConflictCase{"server", CardDavResolution::Server, {u"Bern"_s}, {u"Bern"_s}},
                      ConflictCase{"both", CardDavResolution::Both, {u"Basel"_s, u"Bern"_s}, {u"Basel"_s, u"Bern"_s}},
                      ConflictCase{"leave", CardDavResolution::Leave, {u"Basel"_s}, {u"Bern"_s}}),
    [](const ::testing::TestParamInfo<ConflictCase> &info) { return std::string(info.param.name); });

TEST_F(CardDavSyncTest, DeletionsAreMirroredAfterOneQuestion)
{
    here->generate(4, u"Graf"_s);
    here->sync(server);
    there->sync(server);
    int asked = 0;
    bool agree = false;
    CardDavSync::Handlers handlers;
    handlers.confirmDeletions = [&](int, int) {
        ++asked;
        return agree;
    };

    here->remove(u"GRAF0000"_s);
    here->sync(server, handlers);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(serverCards().size(), 4) << "a declined deletion went to the server";

    agree = true;
    EXPECT_EQ(here->sync(server, handlers).deletedThere, 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(serverCards().size(), 3);

    here->remove(u"GRAF0001"_s);
    EXPECT_EQ(here->sync(server, handlers).deletedThere, 1);
    EXPECT_EQ(asked, 2) << "asked again after the first agreement";

    EXPECT_EQ(there->sync(server, handlers).deletedHere, 2);
    EXPECT_EQ(difference(there->records(), here->records()), QString());
    EXPECT_EQ(there->count(), 2);

    // Deleted on the server while changed here: the change comes back.
    there->remove(u"GRAF0002"_s);
    there->sync(server, handlers);
    here->set(u"GRAF0002"_s, u"City"_s, u"Chur"_s);
    const CardDavReport report = here->sync(server, handlers);
    EXPECT_EQ(report.deletedHere, 0);
    EXPECT_EQ(report.sentNew, 1);
    there->sync(server, handlers);
    EXPECT_EQ(there->value(u"GRAF0002"_s, u"City"_s), u"Chur"_s);
}

// The list of the address book may be filtered by a search: the addresses
// it hides are no deletions, on the server or here.
TEST_F(CardDavSyncTest, AFilteredListSyncsEveryAddress)
{
    here->generate(4, u"Huber"_s);
    here->sync(server);
    here->table->setFilterText(u"AddrId = 'HUBER0000'"_s);
    here->table->setFiltered(true);
    ASSERT_EQ(here->table->recordCount(), 1);
    const CardDavReport report = here->sync(server);
    EXPECT_EQ(report.deletedThere, 0);
    EXPECT_EQ(serverCards().size(), 4);
    EXPECT_TRUE(here->table->isFiltered());
    EXPECT_EQ(here->table->recordCount(), 1);
}

TEST_F(CardDavSyncTest, ASyncBrokenOffContinuesWithoutDuplicates)
{
    here->generate(200, u"Frei"_s);
    CardDavSync::Handlers killing;
    killing.progress = [&](int done, int) {
        if (done == 80)
            server.kill();
        return true;
    };
    EXPECT_THROW(here->sync(server, killing), VelmoraError);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const qsizetype sent = serverCards().size();
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, 200);
    const CardDavReport rest = here->sync(server);
    EXPECT_EQ(rest.sentNew, 200 - sent);
    EXPECT_EQ(rest.receivedNew, 0);
    const QMap<QString, int> uids = serverUids();
    EXPECT_EQ(uids.size(), 200);
    EXPECT_TRUE(std::all_of(uids.cbegin(), uids.cend(), [](int n) { return n == 1; }));

    // Stopped with "Abbrechen" while receiving, then run again.
    CardDavSync::Handlers stopping;
    stopping.progress = [](int done, int) { return done < 60; };
    try {
        there->sync(server, stopping);
        FAIL() << "the sync did not stop";
    } catch (const VelmoraError &error) {
        EXPECT_EQ(error.message(), DavCancelledMessage());
    }
    EXPECT_EQ(there->count(), 60);
    const CardDavReport resumed = there->sync(server);
    EXPECT_EQ(resumed.receivedNew, 140);
    EXPECT_EQ(resumed.sentNew, 0);
    EXPECT_EQ(difference(there->records(), here->records()), QString());
    EXPECT_EQ(serverCards().size(), 200);
}

// The address book on a MariaDB server: the link tables are made there, and
// a card with a picture, larger than a MySQL text holds, fits them.
TEST(CardDavServerDatabaseTest, AddressesOnMariaDbSyncLikeThoseOfAFile)
{
    VELMORA_REQUIRE_SERVER();
    RadicaleServer server;
    VELMORA_REQUIRE_RADICALE(server);
    server.createAddressBook();
    const TestServer::ScratchDatabase database;
    QTemporaryDir dir;
    Addresses onServer(AddressDatabase::OnServer{}, database.connectionString());
    Addresses inFile(dir.filePath(u"file.mdb"_s));
    onServer.generate(20, u"Moser"_s);
    QByteArray picture(60000, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7919 % 251);
    onServer.set(u"MOSER0003"_s, u"Picture"_s, picture);
    EXPECT_EQ(onServer.sync(server).sentNew, 20);
    EXPECT_EQ(inFile.sync(server).receivedNew, 20);
    inFile.set(u"MOSER0004"_s, u"City"_s, u"Thun"_s);
    inFile.sync(server);
    EXPECT_EQ(onServer.sync(server).receivedChanged, 1);
    EXPECT_EQ(difference(onServer.records(), inFile.records()), QString());
    EXPECT_TRUE(onServer.engine().hasTable(u"CardDavLink"_s));
}

// A card as a phone's address book writes it: version 3.0, grouped
// properties, several numbers and mail addresses, a photo, a long UID.
const QByteArray ForeignCard = "BEGIN:VCARD\r\n"
                               "VERSION:3.0\r\n"
                               "PRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\n"
                               "N:Brunner;Ursula;;Dr.;\r\n"
                               "FN:Dr. Ursula Brunner\r\n"
                               "ORG:Brunner Treuhand;Buchhaltung\r\n"
                               "item1.EMAIL;type=INTERNET;type=pref:ursula@brunner.ch\r\n"
                               "item1.X-ABLabel:Büro\r\n"
                               "EMAIL;type=INTERNET;type=HOME:u.brunner@example.org\r\n"
                               "TEL;type=CELL;type=VOICE:+41 79 123 45 67\r\n"
                               "TEL;type=WORK;type=VOICE;type=pref:+41 44 555 10 10\r\n"
                               "TEL;type=WORK;type=VOICE:+41 44 555 10 11\r\n"
                               "TEL;type=WORK;type=FAX:+41 44 555 10 19\r\n"
                               "item2.ADR;type=WORK;type=pref:;;Bahnhofstrasse 1;Zürich;;8001;Schweiz\r\n"
                               "item2.X-ABADR:ch\r\n"
                               "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4\r\n"
                               " 2mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\r\n"
                               "NICKNAME:Ursi\r\n"
                               "X-SOCIALPROFILE;type=linkedin:https://linkedin.example/ubrunner\r\n"
                               "UID:6F1A9C2E-33B1-4D7E-9E55-1B2C3D4E5F60\r\n"
                               "END:VCARD\r\n";

TEST_F(CardDavSyncTest, AnotherClientsCardsAreReadWithTheMappingsRules)
{
    DavClient davClient = client();
    CardDavBook book(davClient, bookUrl);
    ASSERT_TRUE(book.put(book.newHref(), ForeignCard, {}).done);
    // A card the address book refuses (neither a name nor a firm) is named; the others arrive.
    const QString nameless = book.newHref();
    ASSERT_TRUE(book.put(nameless, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:\r\nEMAIL:wer@example.org\r\nUID:wer\r\nEND:VCARD\r\n", {}).done);
    const CardDavReport report = here->sync(server);
    EXPECT_EQ(report.receivedNew, 1);
    ASSERT_EQ(report.notes.size(), 1);
    EXPECT_TRUE(report.notes.first().contains(nameless) && report.notes.first().contains(u"Firma oder Name fehlt!"_s))
        << qPrintable(report.notes.first());
    ASSERT_TRUE(book.remove(nameless, {}));

    // The same card through the vCard import: the sync reads it the same way.
    const QString file = dir.filePath(u"foreign.vcf"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(ForeignCard);
    out.close();
    VCardImport(*there->table, file);
    const QVariantMap synced = here->records().first();
    QVariantMap imported = there->records().first();
    for (const char *field : {"AddrId", "DateCrea", "DateMut"})
        imported.insert(QLatin1String(field), synced.value(QLatin1String(field)));
    EXPECT_EQ(synced, imported);
    EXPECT_EQ(synced.value(u"Mobile"_s).toString(), u"+41 79 123 45 67"_s);
    EXPECT_EQ(synced.value(u"Phone"_s).toString(), u"+41 44 555 10 10"_s);
    EXPECT_EQ(synced.value(u"Fax"_s).toString(), u"+41 44 555 10 19"_s);
    EXPECT_TRUE(synced.value(u"Picture"_s).toByteArray().startsWith("\x89PNG"));

    // Nothing changed here, so the other client's card stays as it wrote it.
    const QByteArray etag = serverCards().first().etag;
    here->sync(server);
    EXPECT_EQ(serverCards().first().etag, etag);

    // A change here goes to the server with what the mapping does not carry.
    here->set(here->records().firstKey(), u"City"_s, u"Winterthur"_s);
    EXPECT_EQ(here->sync(server).sentChanged, 1);
    const QList<CardDavCard> cards = book.fetch({serverCards().first().href});
    ASSERT_EQ(cards.size(), 1);
    for (const char *kept : {"Winterthur", "NICKNAME:Ursi", "X-SOCIALPROFILE", "linkedin.example/ubrunner"})
        EXPECT_TRUE(cards.first().data.contains(kept)) << kept << "\n" << cards.first().data.constData();
    Addresses third(dir.filePath(u"third.mdb"_s));
    const CardDavReport received = third.sync(server);
    EXPECT_EQ(received.receivedNew, 1) << qPrintable(received.notes.join(u'\n'));
    EXPECT_EQ(difference(third.records(), here->records()), QString());
}

// A phone's card with more than the fields hold: a second mail address, a
// fifth number, a home address beside the work one, a category of its own.
const QByteArray RichCard = "BEGIN:VCARD\r\n"
                            "VERSION:3.0\r\n"
                            "PRODID:-//Example//Phone 12//EN\r\n"
                            "N:Egli;Vreni;;;\r\n"
                            "FN:Vreni Egli\r\n"
                            "item1.EMAIL;type=INTERNET;type=pref:vreni@egli.ch\r\n"
                            "EMAIL;type=INTERNET;type=HOME:vreni.privat@example.org\r\n"
                            "TEL;type=HOME;type=VOICE;type=pref:+41 44 111 11 11\r\n"
                            "TEL;type=WORK;type=VOICE:+41 44 222 22 22\r\n"
                            "TEL;type=CELL:+41 79 333 33 33\r\n"
                            "TEL;type=WORK;type=FAX:+41 44 444 44 44\r\n"
                            "TEL;type=WORK;type=VOICE:+41 44 555 55 55\r\n"
                            "item2.ADR;type=WORK:;;Bahnhofstrasse 1;Zürich;;8001;Schweiz\r\n"
                            "item2.X-ABLabel:Büro\r\n"
                            "ADR;type=HOME:;;Seeweg 3;Küsnacht;;8700;Schweiz\r\n"
                            "CATEGORIES:Familie,Kunde\r\n"
                            "UID:0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\r\n"
                            "END:VCARD\r\n";

// The unfolded line of card that holds text, empty when none does.
QByteArray lineWith(const QByteArray &card, const QByteArray &text)
{
    // An XML reader gives the card's line ends as LF.
    QByteArray unfolded = card;
    unfolded.replace("\r\n", "\n").replace("\n ", "");
    for (const QByteArray &line : unfolded.split('\n')) {
        if (line.contains(text))
            return line.trimmed();
    }
    return {};
}

TEST_F(CardDavSyncTest, ALocalEditChangesOnlyWhatTheFieldsHoldOfTheServersCard)
{
    DavClient davClient = client();
    CardDavBook book(davClient, bookUrl);
    const QString href = book.newHref();
    ASSERT_TRUE(book.put(href, RichCard, {}).done);
    EXPECT_EQ(here->sync(server).receivedNew, 1);
    const QString addrId = here->records().firstKey();
    ASSERT_EQ(here->value(addrId, u"Phone"_s), u"+41 44 111 11 11"_s);
    here->set(addrId, u"City"_s, u"Winterthur"_s);
    here->set(addrId, u"Phone"_s, u"+41 44 111 11 12"_s);
    here->set(addrId, u"Fax"_s, QVariant());
    EXPECT_EQ(here->sync(server).sentChanged, 1);

    const QList<CardDavCard> cards = book.fetch({href});
    ASSERT_EQ(cards.size(), 1);
    const QByteArray &card = cards.first().data;
    const std::string shown = card.toStdString();
    // Radicale writes the cards again in its own spelling (TYPE=WORK,VOICE).
    for (const char *kept : {"vreni.privat@example.org", "+41 44 555 55 55", "+41 79 333 33 33", "item2.X-ABLabel:Büro",
                             "Familie", "UID:0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"})
        EXPECT_TRUE(card.toLower().contains(QByteArray(kept).toLower())) << kept << "\n" << shown;
    EXPECT_TRUE(lineWith(card, ";;Seeweg 3;Küsnacht;;8700;Schweiz").toUpper().contains("TYPE=HOME")) << shown;
    EXPECT_FALSE(card.contains("+41 44 444 44 44")) << "the number emptied here stayed\n" << shown;
    // The changed properties keep their group and types.
    const QByteArray address = lineWith(card, "Winterthur");
    EXPECT_TRUE(address.startsWith("item2.ADR;") && address.endsWith(":;;Bahnhofstrasse 1;Winterthur;;8001;Schweiz"))
        << address.toStdString();
    const QByteArray phone = lineWith(card, "+41 44 111 11 12");
    EXPECT_TRUE(phone.startsWith("TEL;") && phone.toUpper().contains("HOME") && !phone.toUpper().contains("WORK"))
        << phone.toStdString();
    EXPECT_EQ(card.count("\nTEL"), 4) << shown;
    EXPECT_EQ(card.count("EMAIL"), 2) << shown;

    Addresses third(dir.filePath(u"third.mdb"_s));
    EXPECT_EQ(third.sync(server).receivedNew, 1);
    EXPECT_EQ(difference(third.records(), here->records()), QString());
}

// A number the vCard import took with types no field gives goes to the
// server with them.
TEST_F(CardDavSyncTest, NumbersKeepTheTypesTheImportTookThemWith)
{
    const QString file = dir.filePath(u"home.vcf"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tanner;Ruth;;;\r\nTEL;TYPE=HOME,VOICE:+41 44 777 77 77\r\nUID:TANNER1\r\nEND:VCARD\r\n");
    out.close();
    VCardImport(*here->table, file);
    ASSERT_EQ(here->value(u"TANNER1"_s, u"Phone"_s), u"+41 44 777 77 77"_s);
    EXPECT_EQ(here->sync(server).sentNew, 1);
    DavClient davClient = client();
    const QList<CardDavCard> cards = CardDavBook(davClient, bookUrl).fetch({serverCards().first().href});
    ASSERT_EQ(cards.size(), 1);
    const QByteArray phone = lineWith(cards.first().data, "+41 44 777 77 77");
    EXPECT_TRUE(phone.toUpper().contains("HOME") && !phone.toUpper().contains("WORK")) << phone.toStdString();
    EXPECT_EQ(here->sync(server).sentChanged, 0);
}

// A record's card on the server that no link names, as after a sync broken
// off between writing the card and noting it, is the same address, whatever
// its UID escapes.
TEST_F(CardDavSyncTest, ACardOfAnUnlinkedRecordIsTheSameAddressWhateverItsUidEscapes)
{
    here->generate(3, u"Zaugg"_s);
    for (const auto &[from, to] : {std::pair(u"ZAUGG0001"_s, u"ZAUGG,1"_s), std::pair(u"ZAUGG0002"_s, u"ZAUGG;2\\"_s)})
        here->engine().exec(u"update Address set AddrId = ? where AddrId = ?"_s, {to, from});
    here->table->refresh();
    const QString file = dir.filePath(u"here.vcf"_s);
    VCardExport(*here->table, file, true);
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    DavClient davClient = client();
    CardDavBook book(davClient, bookUrl);
    const QByteArray all = exported.readAll();
    int put = 0;
    for (qsizetype from = 0, at = 0; (at = all.indexOf("END:VCARD\r\n", from)) >= 0; from = at + 11, ++put)
        ASSERT_TRUE(book.put(book.newHref(), all.mid(from, at + 11 - from), {}).done);
    ASSERT_EQ(put, 3);
    const CardDavReport report = here->sync(server);
    EXPECT_EQ(report.receivedNew, 0);
    EXPECT_EQ(report.sentNew, 0);
    EXPECT_EQ(here->count(), 3);
    EXPECT_EQ(serverCards().size(), 3);
}

TEST_F(CardDavSyncTest, TheCommandLineSyncsWithThePasswordFromTheEnvironment)
{
    here->generate(5, u"Roth"_s);
    const QString file = dir.filePath(u"here.mdb"_s);
    here.reset();
    qputenv("VELMORA_CARDDAV_PASSWORD", server.password().toUtf8());
    const ToolRun first = run({u"carddav-sync"_s, file, server.root().toString(), u"--user"_s, server.user()});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(u"Gesendet: 5 neu, 0 geändert"_s)) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(bookUrl.toString())) << first.out.toStdString();
    EXPECT_FALSE(first.out.contains(server.password()));

    const ToolRun wrong = run({u"carddav-sync"_s, file, server.root().toString(), u"--conflicts"_s, u"mine"_s});
    EXPECT_EQ(wrong.exitCode, 2);
    qputenv("VELMORA_CARDDAV_PASSWORD", "falsch");
    const ToolRun refused = run({u"carddav-sync"_s, file, server.root().toString(), u"--user"_s, server.user()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"abgelehnt"_s)) << refused.err.toStdString();
    qunsetenv("VELMORA_CARDDAV_PASSWORD");
}

} // namespace
