#include "addressdatabase.h"
#include "commandlinerun.h"
#include "pythonreader.h"
#include "scriptedinteraction.h"

#include "database/address/addresscard.h"
#include "database/address/addressrules.h"
#include "database/address/vcardexchange.h"
#include "database/adolib/adolib.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/dbstate.h"
#include "database/schema/schemas.h"
#include "database/vcard/vcardreader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The address database of these tests.
class AddressBook : public AddressDatabase
{
public:
    using AddressDatabase::AddressDatabase;

    // Posts a new record with values by field name.
    void add(const QVariantMap &values)
    {
        table->append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            table->fieldByName(it.key())->setValue(it.value());
        table->post();
    }

    // A change behind the table's back, as another program makes it.
    void exec(const QString &sql)
    {
        engine().exec(sql);
        table->refresh();
    }
};

QByteArray picture()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 300; ++i)
        png += char(i * 7);
    return png;
}

// Every field of the address schema with a value that is hard to carry.
QVariantMap fullAddress()
{
    return {
        {u"AddrId"_s, u"MÜLLERAN0001"_s},
        {u"Oid"_s, 42},
        {u"Company"_s, u"Bäckerei Müller & Söhne; Filiale Zürich"_s},
        {u"Title"_s, u"Frau Dr."_s},
        {u"Firstname"_s, u"Anna-Lena, genannt Léa"_s},
        {u"Name"_s, u"Müller\\Weiß"_s},
        {u"Address1"_s, u"c/o Hausverwaltung"_s},
        {u"Address2"_s, u"Bahnhofstraße 12; Hof"_s},
        {u"Zip"_s, u"8001"_s},
        {u"City"_s, u"Zürich"_s},
        {u"Country"_s, u"CH"_s},
        {u"Code"_s, u"A,1"_s},
        {u"Status"_s, u"7"_s},
        {u"Phone"_s, u"+41 44 123 45 67"_s},
        {u"PhoneDirect"_s, u"+41 44 123 45 70"_s},
        {u"Mobile"_s, u"+41 79 555 66 77"_s},
        {u"Fax"_s, u"+41 44 123 45 69"_s},
        {u"EMail"_s, u"anna@müller.ch"_s},
        {u"Language"_s, u"de-ch"_s},
        {u"Uid"_s, u"anna"_s},
        {u"Pw"_s, u"geheim;1:2"_s},
        {u"DateCrea"_s, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))},
        {u"DateMut"_s, QDateTime(QDate(2024, 5, 6), QTime(0, 0))},
        {u"Birthday"_s, QDate(1975, 2, 28)},
        {u"Flag_Inactive"_s, false},
        {u"Flag_Customer"_s, true},
        {u"Flag_Supplier"_s, false},
        {u"Flag_Private"_s, true},
        {u"Flag_Select"_s, false},
        {u"Rating"_s, 3},
        {u"Vat"_s, u"CHE-123.456.789"_s},
        {u"Url"_s, u"https://www.müller.ch/?a=1,b=2"_s},
        {u"Remark"_s, u"Rückruf, bitte"_s},
        {u"Field1"_s, u"Feld 1\nmit LF"_s},
        {u"Field2"_s, u"Feld;2\r\nmit CR LF"_s},
        {u"Field3"_s, QString(255, u'ß')},
        {u"Note"_s, u"Erste Zeile\r\nZweite Zeile: ä ö ü ß € 😀\r\n\r\nVierte; mit \\ und , und einer langen Zeile, "
                    u"die weit über fünfundsiebzig Oktette hinausgeht und gefaltet werden muss."_s},
        {u"Picture"_s, picture()},
    };
}

class VCardExchange : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    void write(const char *name, const QByteArray &data) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // The address book a's records, exported and read into a new one.
    QMap<QString, QVariantMap> roundTrip(AddressBook &a)
    {
        EXPECT_EQ(VCardExport(*a.table, path("a.vcf"), true), a.table->recordCount());
        AddressBook b(path("b.mdb"));
        DBErrorList().clear();
        const VCardImportCount count = VCardImport(*b.table, path("a.vcf"));
        EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
        EXPECT_EQ(count.added, a.table->recordCount());
        return b.records();
    }

    ScriptedInteraction m_ui;
    QTemporaryDir m_dir;
};

TEST_F(VCardExchange, EveryFieldComesBackExactly)
{
    AddressBook a(path("a.mdb"));
    a.add(fullAddress());
    // Numbered by the post, a direct number without the main one, a memo with LF only.
    a.add({{u"Name"_s, u"Ölz"_s}, {u"PhoneDirect"_s, u"031 1"_s}, {u"Note"_s, u"a\nb"_s}});
    a.add({{u"Company"_s, u"Lieferant AG"_s}, {u"Flag_Supplier"_s, true}, {u"Mobile"_s, u"079 2"_s},
           {u"Birthday"_s, QDateTime(QDate(1980, 1, 1), QTime(12, 30))}});
    const QMap<QString, QVariantMap> original = a.records();
    ASSERT_EQ(original.size(), 3);
    const QMap<QString, QVariantMap> copied = roundTrip(a);
    ASSERT_EQ(copied.keys(), original.keys());
    for (const QString &addrId : original.keys()) {
        for (auto it = original.value(addrId).cbegin(); it != original.value(addrId).cend(); ++it) {
            if (it.key() == u"Pw") {
                EXPECT_TRUE(copied.value(addrId).value(it.key()).isNull()) << "a password stays in its database";
                continue;
            }
            EXPECT_EQ(copied.value(addrId).value(it.key()), it.value()) << addrId.toStdString() << " " << it.key().toStdString();
        }
    }
}

TEST_F(VCardExchange, AnExactCopyYieldsToAnEditInAnotherProgram)
{
    AddressBook a(path("a.mdb"));
    a.add({{u"Name"_s, u"Ölz"_s}, {u"Note"_s, u"eins\r\nzwei"_s}, {u"Flag_Customer"_s, false}});
    ASSERT_EQ(VCardExport(*a.table, path("a.vcf"), false), 1);
    QFile file(path("a.vcf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ours = file.readAll();
    ASSERT_TRUE(ours.contains("NOTE:eins\\nzwei\r\n"));
    ASSERT_TRUE(ours.contains("X-VELMORA;FIELD=Flag_Customer:0\r\n"));
    const struct
    {
        const char *name;
        QByteArray from;
        QByteArray to;
        const char *field;
        QVariant expected;
    } cases[] = {
        {"unchanged", "NOTE", "NOTE", "Note", u"eins\r\nzwei"_s},
        {"note edited", "NOTE:eins\\nzwei", "NOTE:eins\\ndrei", "Note", u"eins\ndrei"_s},
        {"flag unchanged", "NOTE", "NOTE", "Flag_Customer", false},
        {"category added", "UID", "CATEGORIES:Kunde\r\nUID", "Flag_Customer", true},
    };
    for (const auto &c : cases) {
        write("edited.vcf", QByteArray(ours).replace(c.from, c.to));
        AddressBook b(m_dir.filePath(QString::fromLatin1(c.name) + u".mdb"_s));
        DBErrorList().clear();
        EXPECT_EQ(VCardImport(*b.table, path("edited.vcf")).added, 1) << c.name;
        b.table->first();
        EXPECT_EQ(b.table->fieldByName(QLatin1String(c.field))->value(), c.expected) << c.name;
    }
}

TEST_F(VCardExchange, AValueItsFieldCannotHoldGoesAsStoredAndIsLeftOutWithTheReason)
{
    AddressBook a(path("a.mdb"));
    a.add({{u"Name"_s, u"Ölz"_s}});
    a.exec(u"update Address set Birthday = 'bald'"_s);
    ASSERT_EQ(VCardExport(*a.table, path("a.vcf"), true), 1);
    QFile file(path("a.vcf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("X-VELMORA;FIELD=Birthday:bald\r\n"));
    AddressBook b(path("b.mdb"));
    DBErrorList().clear();
    EXPECT_EQ(VCardImport(*b.table, path("a.vcf")).added, 1);
    ASSERT_EQ(DBErrorList().size(), 1);
    EXPECT_TRUE(DBErrorList().first().contains(u"\"bald\" ist kein gültiger Wert für das Feld 'Birthday', nicht übernommen"_s))
        << DBErrorList().first().toStdString();
    b.table->first();
    EXPECT_EQ(b.table->fieldByName(u"Name"_s)->value(), u"Ölz"_s);
    EXPECT_TRUE(b.table->fieldByName(u"Birthday"_s)->isNull());
}

// Our cards as an independent reader (Debian's python3-vobject) sees them;
// null when it is not installed.
QJsonArray readByVobject(const QString &file)
{
    const std::optional<QByteArray> printed = ReadWithPython(u"readvcard.py"_s, file);
    return printed ? QJsonDocument::fromJson(*printed).array() : QJsonArray();
}

TEST_F(VCardExchange, AnIndependentReaderReadsTheSameValues)
{
    AddressBook a(path("a.mdb"));
    const QVariantMap full = fullAddress();
    a.add(full);
    ASSERT_EQ(VCardExport(*a.table, path("a.vcf"), false), 1);
    const QJsonArray cards = readByVobject(path("a.vcf"));
    if (cards.isEmpty()) {
        if (qEnvironmentVariable("CI") == u"true")
            FAIL() << "python3-vobject is not installed (tools/setup-deps.sh installs it)";
        GTEST_SKIP() << "python3-vobject is not installed";
    }
    ASSERT_EQ(cards.size(), 1);
    const QJsonObject card = cards.at(0).toObject();
    const auto text = [&](const char *field) { return full.value(QLatin1String(field)).toString(); };
    // vobject gives line breaks as LF, as every vCard does.
    const auto lf = [&](const char *field) { return text(field).replace(u"\r\n"_s, u"\n"_s); };
    EXPECT_EQ(card.value("version"_L1).toString(), u"4.0"_s);
    EXPECT_EQ(card.value("n"_L1).toArray(),
              (QJsonArray{text("Name"), text("Firstname"), QString(), QString(), QString()}));
    EXPECT_EQ(card.value("fn"_L1).toString(), text("Firstname") + u' ' + text("Name"));
    EXPECT_EQ(card.value("org"_L1).toArray(), QJsonArray{text("Company")});
    EXPECT_EQ(card.value("title"_L1).toString(), text("Title"));
    EXPECT_EQ(card.value("adr"_L1).toArray(), (QJsonArray{QString(), text("Address1"), text("Address2"), text("City"),
                                                          QString(), text("Zip"), text("Country")}));
    QStringList numbers;
    for (const QJsonValue &tel : card.value("tel"_L1).toArray()) {
        const QJsonObject params = tel.toObject().value("params"_L1).toObject();
        QStringList types;
        for (const QJsonValue &type : params.value("TYPE"_L1).toArray())
            types.append(type.toString());
        numbers.append(types.join(u',') + u'=' + tel.toObject().value("value"_L1).toString());
    }
    EXPECT_EQ(numbers, (QStringList{u"work,voice="_s + text("Phone"), u"work,voice="_s + text("PhoneDirect"),
                                    u"cell="_s + text("Mobile"), u"work,fax="_s + text("Fax")}));
    EXPECT_EQ(card.value("email"_L1).toString(), text("EMail"));
    EXPECT_EQ(card.value("url"_L1).toString(), text("Url"));
    EXPECT_EQ(card.value("bday"_L1).toString(), u"19750228"_s);
    EXPECT_EQ(card.value("note"_L1).toString(), lf("Note"));
    EXPECT_EQ(card.value("lang"_L1).toString(), text("Language"));
    EXPECT_EQ(card.value("uid"_L1).toString(), text("AddrId"));
    EXPECT_EQ(card.value("photo"_L1).toString(), u"data:image/png;base64,"_s + QString::fromLatin1(picture().toBase64()));
    EXPECT_EQ(card.value("categories"_L1).toArray(), QJsonArray{u"Kunde"_s});
    const QJsonObject exact = card.value("x"_L1).toObject();
    EXPECT_FALSE(exact.contains("Pw"_L1)) << "a password stays in its database";
    EXPECT_EQ(exact.value("Code"_L1).toString(), text("Code"));
    EXPECT_EQ(exact.value("Oid"_L1).toString(), u"42"_s);
    EXPECT_EQ(exact.value("DateCrea"_L1).toString(), u"2020-01-02T03:04:05.000"_s);
    EXPECT_FALSE(exact.contains("Id"_L1));
}

// Cards another program wrote in version 3.0: folded lines, both spellings
// of types, a UID that is no address number, categories of its own.
const char ForeignCards[] = "BEGIN:VCARD\r\n"
                            "VERSION:3.0\r\n"
                            "PRODID:-//Apple Inc.//Mac OS X 10.15//EN\r\n"
                            "N:Keller;Urs;;Prof.;\r\n"
                            "FN:Prof. Urs Keller\r\n"
                            "ORG:Keller Tre\r\n"
                            " uhand AG;Buchhaltung\r\n"
                            "item1.ADR;TYPE=WORK,pref:;;Seestrasse 1;Z\xC3\xBC\r\n"
                            " rich;ZH;8002;Schweiz\r\n"
                            "TEL;TYPE=work,voice:044 111\r\n"
                            "TEL;TYPE=WORK;TYPE=VOICE;TYPE=pref:044 222\r\n"
                            "TEL;TYPE=CELL:079 333\r\n"
                            "TEL;TYPE=WORK;TYPE=FAX:044 444\r\n"
                            "EMAIL;type=INTERNET;type=WORK;type=pref:urs@keller.ch\r\n"
                            "BDAY;VALUE=date:1961-04-30\r\n"
                            "NOTE:Mehrzeilig:\\nzweite Zeile\\, mit Komma\r\n"
                            "CATEGORIES:Lieferant,Golf\r\n"
                            "UID:3F2504E0-4F89-11D3-9A0C-0305E82C3301\r\n"
                            "END:VCARD\r\n";

TEST_F(VCardExchange, CardsOfVersion30AreImported)
{
    write("foreign.vcf", ForeignCards);
    AddressBook book(path("a.mdb"));
    DBErrorList().clear();
    const VCardImportCount count = VCardImport(*book.table, path("foreign.vcf"));
    EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
    EXPECT_EQ(count.added, 1);
    ASSERT_EQ(book.table->recordCount(), 1);
    book.table->first();
    const auto value = [&](const char *field) { return book.table->fieldByName(QLatin1String(field))->value(); };
    const struct
    {
        const char *field;
        QVariant expected;
    } fields[] = {
        {"Name", u"Keller"_s}, {"Firstname", u"Urs"_s}, {"Title", u"Prof."_s},
        {"Company", u"Keller Treuhand AG, Buchhaltung"_s}, {"Address2", u"Seestrasse 1"_s}, {"City", u"Zürich"_s},
        {"Zip", u"8002"_s}, {"Country", u"Schweiz"_s}, {"Phone", u"044 222"_s}, {"PhoneDirect", u"044 111"_s},
        {"Mobile", u"079 333"_s}, {"Fax", u"044 444"_s}, {"EMail", u"urs@keller.ch"_s},
        {"Birthday", QDate(1961, 4, 30)}, {"Note", u"Mehrzeilig:\nzweite Zeile, mit Komma"_s},
        {"Flag_Supplier", true},
    };
    for (const auto &f : fields)
        EXPECT_EQ(value(f.field), f.expected) << f.field;
    // The post numbered it: the foreign UID does not fit an address number.
    EXPECT_EQ(value("AddrId"), u"KellerTr0001"_s);
    EXPECT_FALSE(value("Flag_Customer").toBool());
}

// A US ZIP+4 code in Zip varchar(5) is neither cut nor lost: the whole text
// stands in the note under its property, and the import says so.
TEST_F(VCardExchange, ATextLongerThanItsFieldGoesWholeIntoTheNoteAndIsListed)
{
    write("long.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Miller;Ann;;;\r\n"
                      "ADR;TYPE=WORK:;;1 Main St;Springfield;VA;27613-3502;USA\r\n"
                      "NOTE:Kundin seit 2020\r\nEND:VCARD\r\n");
    AddressBook book(path("a.mdb"));
    DBErrorList().clear();
    const VCardImportCount count = VCardImport(*book.table, path("long.vcf"));
    EXPECT_EQ(count.added, 1);
    ASSERT_EQ(book.table->recordCount(), 1);
    book.table->first();
    EXPECT_TRUE(book.table->fieldByName(u"Zip"_s)->isNull()) << "not cut to 27613";
    EXPECT_EQ(book.table->fieldByName(u"City"_s)->value(), u"Springfield"_s);
    EXPECT_EQ(book.table->fieldByName(u"Note"_s)->value(), u"Kundin seit 2020\nADR Zip: 27613-3502"_s);
    ASSERT_EQ(DBErrorList().size(), 1);
    EXPECT_TRUE(DBErrorList().at(0).startsWith(u"Karte ab Zeile 1: "_s)) << DBErrorList().at(0).toStdString();
    EXPECT_TRUE(DBErrorList().at(0).contains(u"Zip"_s));
    EXPECT_TRUE(DBErrorList().at(0).contains(u"27613-3502"_s));
}

TEST_F(VCardExchange, ACardOfVersion21WithQuotedPrintableIsImported)
{
    write("old.vcf", "BEGIN:VCARD\r\n"
                     "VERSION:2.1\r\n"
                     "N;CHARSET=ISO-8859-1:M\xFCller;J\xFCrg\r\n"
                     "TEL;WORK;VOICE:044 1\r\n"
                     "TEL;CELL:079 1\r\n"
                     "ADR;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;Hauptstra=C3=9Fe 3;B=C3=\r\n"
                     "=A4ch;;9999;\r\n"
                     "NOTE;ENCODING=QUOTED-PRINTABLE:Zeile eins=0D=0AZeile zwei, C:\\temp=\r\n"
                     "\r\n"
                     "END:VCARD\r\n");
    AddressBook book(path("a.mdb"));
    DBErrorList().clear();
    EXPECT_EQ(VCardImport(*book.table, path("old.vcf")).added, 1);
    EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
    book.table->first();
    const auto value = [&](const char *field) { return book.table->fieldByName(QLatin1String(field))->value(); };
    EXPECT_EQ(value("Name"), u"Müller"_s);
    EXPECT_EQ(value("Firstname"), u"Jürg"_s);
    EXPECT_EQ(value("Phone"), u"044 1"_s);
    EXPECT_EQ(value("Mobile"), u"079 1"_s);
    EXPECT_EQ(value("Address2"), u"Hauptstraße 3"_s);
    EXPECT_EQ(value("City"), u"Bäch"_s);
    EXPECT_EQ(value("Zip"), u"9999"_s);
    EXPECT_EQ(value("Note"), u"Zeile eins\r\nZeile zwei, C:\\temp"_s);
}

TEST_F(VCardExchange, ABrokenCardIsReportedByItsLineAndTheRestLand)
{
    write("mixed.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Eins;;;;\r\nEND:VCARD\r\n"                 // 1-4
                       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Zwei;;;;\r\nTEL der Doppelpunkt fehlt\r\nEND:VCARD\r\n"   // 5-9
                       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Drei;;;;\r\nBDAY:nächstes Jahr\r\nEND:VCARD\r\n"        // 10-14
                       "BEGIN:VCARD\r\nVERSION:4.0\r\nEMAIL:niemand@x.ch\r\nEND:VCARD\r\n"                    // 15-18
                       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Fünf;;;;\r\nZIP;x:1\r\nEND:VCARD\r\n");              // 19-23
    AddressBook book(path("a.mdb"));
    DBErrorList().clear();
    const VCardImportCount count = VCardImport(*book.table, path("mixed.vcf"));
    // The birthday that is none is left out, the card taken.
    EXPECT_EQ(count.added, 3);
    EXPECT_EQ(book.table->recordCount(), 3);
    const QStringList errors = DBErrorList();
    ASSERT_EQ(errors.size(), 3) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.at(0).startsWith(u"Zeile 8: "_s)) << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(1).startsWith(u"Zeile 13: Das Geburtsdatum \"nächstes Jahr\""_s)) << errors.at(1).toStdString();
    EXPECT_EQ(errors.at(2), u"Karte ab Zeile 15: Firma oder Name fehlt!"_s);
    EXPECT_EQ(book.table->state(), DataSet::State::Browse);
}

TEST_F(VCardExchange, ImportingTwiceUpdatesInsteadOfDuplicating)
{
    AddressBook a(path("a.mdb"));
    a.add(fullAddress());
    a.add({{u"Name"_s, u"Ölz"_s}, {u"Phone"_s, u"031 1"_s}});
    ASSERT_EQ(VCardExport(*a.table, path("a.vcf"), true), 2);

    AddressBook b(path("b.mdb"));
    DBErrorList().clear();
    EXPECT_EQ(VCardImport(*b.table, path("a.vcf")).added, 2);
    const auto change = [&] {
        ASSERT_TRUE(b.table->locate(u"Name"_s, u"Ölz"_s));
        b.table->edit();
        b.table->fieldByName(u"Phone"_s)->setValue(u"999"_s);
        b.table->fieldByName(u"Vat"_s)->setValue(u"CHE-1"_s);
        b.table->fieldByName(u"Pw"_s)->setValue(u"geheim"_s);
        b.table->post();
    };
    const auto field = [&](const char *name) {
        EXPECT_TRUE(b.table->locate(u"Name"_s, u"Ölz"_s));
        return b.table->fieldByName(QLatin1String(name))->value();
    };
    // A card of ours is the whole record: what it does not hold is empty.
    change();
    VCardImportCount again = VCardImport(*b.table, path("a.vcf"));
    EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.updated, 2);
    EXPECT_EQ(b.table->recordCount(), 2);
    EXPECT_EQ(field("Phone"), u"031 1"_s);
    EXPECT_TRUE(field("Vat").isNull());
    EXPECT_EQ(field("Pw"), u"geheim"_s) << "a card never carries the password, so it never empties it";

    // Another program's card with the same UID sets only what it speaks of.
    QFile ours(path("a.vcf"));
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    QByteArray foreign;
    bool dropped = false;   // the line before, whose folded rest goes with it
    for (const QByteArray &line : ours.readAll().split('\n')) {
        if (!line.startsWith(' '))
            dropped = line.startsWith("PRODID") || line.startsWith("X-VELMORA") || line.startsWith("TEL");
        if (!dropped && !line.isEmpty())
            foreign += line + '\n';
        if (line.startsWith("UID"))
            foreign += "TEL;TYPE=WORK;TYPE=VOICE:031 2\r\n";
    }
    write("foreign.vcf", foreign);
    change();
    again = VCardImport(*b.table, path("foreign.vcf"));
    EXPECT_TRUE(DBErrorList().isEmpty()) << DBErrorList().join(u'\n').toStdString();
    EXPECT_EQ(again.updated, 2);
    EXPECT_EQ(b.table->recordCount(), 2);
    EXPECT_EQ(field("Phone"), u"031 2"_s);
    EXPECT_EQ(field("Vat"), u"CHE-1"_s);
}

TEST_F(VCardExchange, VelmoraDbExportsTheFilterAndImports)
{
    AddressBook a(path("a.mdb"));
    a.add(fullAddress());
    a.add({{u"Name"_s, u"Ölz"_s}, {u"City"_s, u"Bern"_s}});
    a.add({{u"Name"_s, u"Abt"_s}, {u"City"_s, u"Basel"_s}});
    ToolRun result = run({u"vcard-export"_s, path("a.mdb"), path("b.vcf"), u"--filter"_s, u"[City] like 'B%'"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"2\n"_s);

    AddressBook b(path("b.mdb"));
    result = run({u"vcard-import"_s, path("b.mdb"), path("b.vcf")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"2\n"_s);
    b.table->refresh();
    EXPECT_EQ(b.table->recordCount(), 2);

    write("bad.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nEMAIL:x@y.ch\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nN:Neu;;;;\r\nEND:VCARD\r\n");
    result = run({u"vcard-import"_s, path("b.mdb"), path("bad.vcf")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, u"1\n"_s);
    EXPECT_EQ(result.err, u"Karte ab Zeile 1: Firma oder Name fehlt!\n"_s);

    const struct
    {
        QStringList arguments;
        int exitCode;
    } calls[] = {
        {{u"vcard-import"_s, path("b.mdb")}, 2},
        {{u"vcard-import"_s, path("b.mdb"), path("b.vcf"), u"--filter"_s, u"x"_s}, 2},
        {{u"vcard-import"_s, path("b.mdb"), path("fehlt.vcf")}, 1},
        {{u"vcard-export"_s, path("b.mdb")}, 2},
    };
    for (const auto &call : calls)
        EXPECT_EQ(run(call.arguments).exitCode, call.exitCode) << call.arguments.join(u' ').toStdString();
}

// Cards of other programs from public test suites (see the README), each
// imported into a real SQLite file: the fields they give, what is left out.
TEST_F(VCardExchange, OtherProgramsCardsGiveTheirFields)
{
    const QString note = u"THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\" AND ANY"_s;
    const struct
    {
        const char *file;
        int cards;
        QVariantMap first;   // fields of the card first in the file; a QString prefix for "Note"
        QStringList skipped;   // the start of each message, in order
    } cases[] = {
        {"ezvcard-rfc6350-example.vcf", 1,
         {{u"Name"_s, u"Perreault"_s}, {u"Firstname"_s, u"Simon"_s}, {u"Company"_s, u"Viagenie"_s},
          {u"Address1"_s, u"Suite D2-630"_s}, {u"Address2"_s, u"2875 Laurier"_s}, {u"City"_s, u"Quebec"_s},
          {u"Zip"_s, QVariant()}, {u"Country"_s, u"Canada"_s}, {u"Phone"_s, u"+1-418-656-9254;ext=102"_s},
          {u"Mobile"_s, u"+1-418-262-6501"_s}, {u"EMail"_s, u"simon.perreault@viagenie.ca"_s},
          {u"Url"_s, u"http://nomis80.org"_s}, {u"Language"_s, u"fr"_s}, {u"Birthday"_s, QVariant()},
          {u"Note"_s, u"ADR Zip: G1V 2M2"_s}},
         // A Canadian postcode is longer than Zip: kept whole in the note.
         {u"Karte ab Zeile 1: Der Text ist für das Feld 'Zip' zu lang"_s, u"Zeile 5: Geburtstag ohne Jahr nicht übernommen."_s}},
        {"ezvcard-John_Doe_GMAIL.vcf", 1,
         {{u"Name"_s, u"Doe"_s}, {u"Firstname"_s, u"John"_s}, {u"Title"_s, u"Money Counter"_s}, {u"Company"_s, u"IBM"_s},
          {u"Phone"_s, u"905-666-1234"_s}, {u"Mobile"_s, u"905-555-1234"_s}, {u"EMail"_s, u"john.doe@ibm.com"_s},
          {u"Address1"_s, QVariant()},
          {u"Url"_s, u"http://www.ibm.com"_s}, {u"Birthday"_s, QDate(1980, 3, 22)}, {u"Note"_s, note}},
         // Its whole address in the extended part is longer than Address1: kept in the note.
         {u"Karte ab Zeile 1: Der Text ist für das Feld 'Address1' zu lang"_s}},
        {"ezvcard-John_Doe_EVOLUTION.vcf", 1,
         {{u"Name"_s, u"Doe"_s}, {u"Company"_s, u"IBM, Accounting, Dungeon"_s}, {u"Phone"_s, u"905-555-1234"_s},
          {u"Mobile"_s, u"905-666-1234"_s}, {u"Address1"_s, QVariant()}, {u"Address2"_s, u"15 Crescent moon drive"_s},
          {u"City"_s, u"Albaney"_s}, {u"Zip"_s, u"12345"_s}, {u"Country"_s, QVariant()}, {u"Note"_s, note}},
         {u"Karte ab Zeile 1: Der Text ist für das Feld 'Country' zu lang"_s}},
        {"ezvcard-outlook-2003.vcf", 1,
         {{u"Name"_s, u"Doe"_s}, {u"Firstname"_s, u"John"_s}, {u"Title"_s, u"The Job Title"_s},
          {u"Company"_s, u"Company, The, TheDepartment"_s}, {u"Phone"_s, u"BusinessPhone"_s},
          {u"PhoneDirect"_s, u"HomePhone"_s}, {u"Mobile"_s, u"MobilePhone"_s}, {u"Fax"_s, u"BusinessFaxPhone"_s},
          {u"Address1"_s, u"TheOffice"_s}, {u"Address2"_s, u"123 Main St"_s}, {u"City"_s, u"Austin"_s},
          {u"Country"_s, QVariant()}, {u"Birthday"_s, QDate(1980, 3, 21)},
          {u"Note"_s, u"This is the note field!!\r\nSecond line\r\n\r\nThird line is empty\r\n\nADR Country: United States of America"_s},
          {u"EMail"_s, u"jdoe@hotmail.com"_s}, {u"Url"_s, u"http://web-page-address.com"_s}},
         {u"Karte ab Zeile 1: Der Text ist für das Feld 'Country' zu lang"_s}},
        {"ezvcard-gmail-single2.vcf", 1,
         {{u"Name"_s, u"Test"_s}, {u"Firstname"_s, u"VCard"_s}, {u"Company"_s, u"TheCompany"_s},
          {u"Address2"_s, u"113 Main St"_s}, {u"City"_s, u"NY"_s}, {u"Zip"_s, u"10011"_s},
          {u"Phone"_s, u"5555551113"_s}, {u"PhoneDirect"_s, u"5555551111"_s}, {u"Mobile"_s, u"5555551115"_s},
          {u"Fax"_s, u"5555551117"_s}, {u"Url"_s, u"http://www.example1.com"_s}, {u"Birthday"_s, QDate(1912, 6, 23)},
          {u"Note"_s, u"note line 1\nnote line 2\nCustomField: field value"_s}},
         {u"Zeile 23: Die Telefonnummer 5555551112"_s, u"Zeile 25: Die Telefonnummer 5555551114"_s,
          u"Zeile 27: Die Telefonnummer 5555551116"_s, u"Zeile 29: Die Telefonnummer 5555551118"_s,
          u"Zeile 30: Die Telefonnummer 5555551119"_s, u"Zeile 32: Die Telefonnummer 5555551120"_s,
          u"Zeile 33: Die Telefonnummer 5555551121"_s}},
        {"vobject-radicale-1587.vcf", 1, {{u"Name"_s, u"Family"_s}, {u"Firstname"_s, u"Given"_s}, {u"Title"_s, u"Prefix"_s}}, {}},
    };
    const QString data = qEnvironmentVariable("VELMORA_TEST_DATA");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        AddressBook book(m_dir.filePath(QString::fromLatin1(c.file) + u".mdb"_s));
        DBErrorList().clear();
        const QString file = data + u'/' + QString::fromLatin1(c.file);
        const VCardImportCount count = VCardImport(*book.table, file);
        EXPECT_EQ(count.added, c.cards);
        const QStringList errors = DBErrorList();
        ASSERT_EQ(errors.size(), c.skipped.size()) << errors.join(u'\n').toStdString();
        for (int i = 0; i < errors.size(); ++i)
            EXPECT_TRUE(errors.at(i).startsWith(c.skipped.at(i))) << errors.at(i).toStdString();
        ASSERT_TRUE(book.table->locate(u"Id"_s, 1));
        for (auto it = c.first.cbegin(); it != c.first.cend(); ++it) {
            const QVariant value = book.table->fieldByName(it.key())->value();
            if (it.key() == u"Note" && it.value().toString().startsWith(u"THIS"_s))
                EXPECT_TRUE(value.toString().startsWith(it.value().toString())) << value.toString().toStdString();
            else
                EXPECT_EQ(value, it.value()) << it.key().toStdString();
        }
        // The same file again updates the cards that carry a UID.
        const QByteArray text = [&] {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }();
        const int withUid = int(text.count("\nUID:"));
        const VCardImportCount again = VCardImport(*book.table, file);
        EXPECT_EQ(again.updated, withUid);
        EXPECT_EQ(book.table->recordCount(), 2 * c.cards - withUid);
    }
}

TEST_F(VCardExchange, ANewRecordAddedWholeHoldsWhatPostingItFieldByFieldStored)
{
    AddressBook a(path("a.mdb"));
    a.add(fullAddress());
    a.add({{u"Name"_s, u"Ölz"_s}, {u"PhoneDirect"_s, u"031 1"_s}, {u"Note"_s, u"a\nb"_s}, {u"Rating"_s, 0}});
    ASSERT_EQ(VCardExport(*a.table, path("a.vcf"), true), 2);
    QByteArray cards;
    const QString data = qEnvironmentVariable("VELMORA_TEST_DATA");
    const QStringList files{path("a.vcf"), data + u"/ezvcard-rfc6350-example.vcf"_s, data + u"/ezvcard-outlook-2003.vcf"_s,
                            data + u"/ezvcard-gmail-single2.vcf"_s, data + u"/vobject-radicale-1587.vcf"_s};
    for (const QString &file : files) {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        cards += in.readAll();
    }
    write("all.vcf", cards);
    AddressBook added(path("added.mdb"));
    EXPECT_EQ(VCardImport(*added.table, path("all.vcf")).added, 6);
    // The way of every card before: the record appended, each field set, posted.
    AddressBook posted(path("posted.mdb"));
    const AddressCard::FieldIndex fields(*posted.table);
    const VCardReader reader(cards);
    for (const VCard &card : reader.cards()) {
        posted.table->append();
        AddressCard::apply(fields, AddressCard::read(card, fields).values);
        posted.table->post();
    }
    const QMap<QString, QVariantMap> whole = added.records();
    const QMap<QString, QVariantMap> byField = posted.records();
    ASSERT_EQ(whole.keys(), byField.keys());
    for (const QString &addrId : byField.keys()) {
        for (auto it = byField.value(addrId).cbegin(); it != byField.value(addrId).cend(); ++it) {
            const QVariant value = whole.value(addrId).value(it.key());
            EXPECT_EQ(value, it.value()) << addrId.toStdString() << " " << it.key().toStdString();
            EXPECT_EQ(value.userType(), it.value().userType()) << addrId.toStdString() << " " << it.key().toStdString();
        }
    }
}

TEST_F(VCardExchange, ANumberKeepsTheTypeItCameWith)
{
    write("types.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Keller;Urs;;;\r\n"
                       "TEL;TYPE=HOME:031 1\r\nTEL;TYPE=WORK:031 2\r\nTEL;TYPE=HOME,FAX:031 3\r\n"
                       "UID:urn:uuid:9d1b3e3c-5f3a-4c1e-8f25-3c3b2a1f0e77\r\nEND:VCARD\r\n");
    AddressBook a(path("a.mdb"));
    DBErrorList().clear();
    ASSERT_EQ(VCardImport(*a.table, path("types.vcf")).added, 1);
    a.table->first();
    EXPECT_EQ(a.table->fieldByName(u"Phone"_s)->value(), u"031 2"_s) << "the work number is the firm's";
    EXPECT_EQ(a.table->fieldByName(u"PhoneDirect"_s)->value(), u"031 1"_s);
    EXPECT_EQ(a.table->fieldByName(u"Fax"_s)->value(), u"031 3"_s);
    ASSERT_EQ(VCardExport(*a.table, path("out.vcf"), true), 1);
    QFile file(path("out.vcf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ours = file.readAll();
    EXPECT_TRUE(ours.contains("TEL;VALUE=text;TYPE=work,voice;PREF=1:031 2\r\n")) << ours.constData();
    EXPECT_TRUE(ours.contains("TEL;VALUE=text;TYPE=home;X-VELMORA-FIELD=PhoneDirect:031 1\r\n")) << ours.constData();
    EXPECT_TRUE(ours.contains("TEL;VALUE=text;TYPE=home,fax;X-VELMORA-FIELD=Fax:031 3\r\n")) << ours.constData();
    // Our own card of it reads back with the same types.
    AddressBook b(path("b.mdb"));
    ASSERT_EQ(VCardImport(*b.table, path("out.vcf")).added, 1);
    ASSERT_EQ(VCardExport(*b.table, path("again.vcf"), true), 1);
    QFile again(path("again.vcf"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), ours);
}

TEST_F(VCardExchange, WhatOtherReadersAcceptIsRead)
{
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    write("others.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Anna;;;\r\nFN:Anna Muster\r\n"
                        "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo==\r\n"
                        "NOTE:Sie sagte \\\"Hallo\\\"\\: ja\r\nX-ODD_NAME:1\r\nX-\xC3\xA4:2\r\nEND:VCARD\r\n"
                        "BEGIN:VCARD\r\nVERSION:4.0\r\nN:;Berta;;;\r\nFN:Berta\r\nADR:;;Erste 1;A;;1000;\r\n"
                        "ADR;PREF=1:;;Zweite 2;B;;2000;\r\nEND:VCARD\r\n"
                        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Carla Ohne\r\nADR;TYPE=home;PREF=1:;;Heim 1;C;;3000;\r\n"
                        "ADR;TYPE=work:;;Werk 3;D;;4000;\r\nEND:VCARD\r\n");
    AddressBook book(path("a.mdb"));
    DBErrorList().clear();
    EXPECT_EQ(VCardImport(*book.table, path("others.vcf")).added, 3);
    ASSERT_EQ(DBErrorList().size(), 1) << DBErrorList().join(u'\n').toStdString();
    EXPECT_TRUE(DBErrorList().first().startsWith(u"Zeile 8: \"X-ä\" ist kein gültiger Eigenschaftsname"_s));
    const QMap<QString, QVariantMap> records = book.records();
    const auto record = [&](const QString &name) {
        for (const QVariantMap &values : records) {
            if (values.value(u"Name"_s) == name)
                return values;
        }
        ADD_FAILURE() << name.toStdString();
        return QVariantMap();
    };
    EXPECT_EQ(record(u"Muster"_s).value(u"Firstname"_s), u"Anna"_s);
    EXPECT_EQ(record(u"Muster"_s).value(u"Picture"_s), png);
    EXPECT_EQ(record(u"Muster"_s).value(u"Note"_s), u"Sie sagte \"Hallo\": ja"_s);
    EXPECT_TRUE(record(u"Berta"_s).value(u"Firstname"_s).isNull());
    EXPECT_EQ(record(u"Berta"_s).value(u"Address2"_s), u"Zweite 2"_s);
    EXPECT_EQ(record(u"Carla Ohne"_s).value(u"Address2"_s), u"Werk 3"_s);
}

TEST_F(VCardExchange, CardsOfOursAre40Throughout)
{
    AddressBook a(path("a.mdb"));
    a.add(fullAddress());
    ASSERT_EQ(VCardExport(*a.table, path("a.vcf"), true), 1);
    QFile file(path("a.vcf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ours = file.readAll();
    EXPECT_FALSE(ours.contains("ENCODING")) << "a 3.0 parameter";
    EXPECT_TRUE(ours.contains("X-VELMORA;FIELD=Field2;VALUE=uri:data:text/plain;charset=utf-8;base64,"));
    // A card written before, with ENCODING=b, still reads.
    write("old.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nPRODID:-//Brakkow//Velmora//DE\r\nN:Alt;;;;\r\n"
                     "X-VELMORA;FIELD=Field2;ENCODING=b:" + QByteArray("eins\r\nzwei").toBase64() + "\r\nEND:VCARD\r\n");
    AddressBook b(path("b.mdb"));
    DBErrorList().clear();
    ASSERT_EQ(VCardImport(*b.table, path("old.vcf")).added, 1);
    b.table->first();
    EXPECT_EQ(b.table->fieldByName(u"Field2"_s)->value(), u"eins\r\nzwei"_s);
}

} // namespace
