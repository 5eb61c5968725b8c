#include "foundation/error.h"
#include "foundation/systemtexts.h"
#include "foundation/textfile.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(SystemTextInGerman, CommonTextsGetGermanWordsAndKeepTheOriginal)
{
    const struct { QString text, shown; } cases[] = {
        {u"parser stack overflow"_s, u"Die Anweisung ist zu tief verschachtelt (parser stack overflow)"_s},
        {u"Permission denied"_s, u"Zugriff verweigert (Permission denied)"_s},
        {u"Is a directory"_s, u"Das ist ein Ordner (Is a directory)"_s},
        {u"database is locked"_s, u"Die Datenbank ist gesperrt (database is locked)"_s},
        {u"attempt to write a readonly database"_s,
         u"Die Datenbank ist schreibgeschützt (attempt to write a readonly database)"_s},
        {u"no such table: Adressen"_s, u"Tabelle nicht vorhanden: Adressen (no such table: Adressen)"_s},
        {u"near \"selec\": syntax error"_s, u"Syntaxfehler bei \"selec\" (near \"selec\": syntax error)"_s},
        {u"UNIQUE constraint failed: Address.AddrId"_s,
         u"Der Wert ist schon vorhanden: Address.AddrId (UNIQUE constraint failed: Address.AddrId)"_s},
        {u"Unbekannter Text"_s, u"Unbekannter Text"_s},
        {u"database is locked!"_s, u"database is locked!"_s},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemTextInGerman(c.text), c.shown);
}

TEST(SystemTextInGerman, FileMessagesCarryThem)
{
    QTemporaryDir dir;
    try {
        ReadTextFile(dir.path());
        FAIL() << "a folder read as a file";
    } catch (const VelmoraError &error) {
        EXPECT_TRUE(error.message().contains("Das ist ein Ordner ("_L1)) << error.message().toStdString();
    }
}
