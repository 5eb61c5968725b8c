#include "jetfixture.h"

#include "commandlinerun.h"
#include "database/engines/databaseerror.h"
#include "database/engines/sqliteengine.h"
#include "database/jet/jetfile.h"
#include "database/jet/jetrow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A Jet 4 record: column count, fixed values, variable values, their
// offsets from the last to the first, their count and the null mask.
QByteArray jet4Row(int rowCols, const QByteArray &fixed, const QList<QByteArray> &vars, const QList<int> &present)
{
    const auto word = [](int value) {
        QByteArray bytes;
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8));
        return bytes;
    };
    QByteArray row = word(rowCols) + fixed;
    QList<int> offsets;
    for (const QByteArray &value : vars) {
        offsets.append(int(row.size()));
        row += value;
    }
    offsets.append(int(row.size()));
    for (qsizetype i = offsets.size() - 1; i >= 0; --i)
        row += word(offsets.at(i));
    row += word(int(vars.size()));
    QByteArray mask((rowCols + 7) / 8, '\0');
    for (int bit : present)
        mask[bit / 8] = char(mask[bit / 8] | (1 << (bit % 8)));
    return row + mask;
}

// A table whose third column (a variable one) was deleted and whose last
// (a fixed one) was added after the first records: A fixed, B variable,
// C variable, D fixed.
const QList<JetRowColumn> Layout = {
    {true, 0, 0, 0, 4},
    {false, 1, 0, 0, 0},
    {false, 3, 2, 0, 0},
    {true, 4, 0, 4, 4},
};

QStringList values(const QByteArray &page, int start, int size)
{
    QList<JetRowField> fields;
    if (!CrackJetRow(page, start, size, false, Layout, fields))
        return {QStringLiteral("beschädigt")};
    QStringList texts;
    for (const JetRowField &field : fields)
        texts.append(field.isNull ? QStringLiteral("null") : QString::fromLatin1(page.mid(field.start, field.size)));
    return texts;
}

TEST(JetRow, DeletedAndAddedColumnsAreFoundAsTheFormatKeepsThem)
{
    const struct
    {
        const char *name;
        QByteArray row;
        QStringList expected;
    } cases[] = {
        {"whole", jet4Row(5, "aaaadddd", {"bb", "deleted", "ccc"}, {0, 1, 2, 3, 4}),
         {"aaaa", "bb", "ccc", "dddd"}},
        {"null values", jet4Row(5, "aaaadddd", {"", "", ""}, {0, 4}), {"aaaa", "null", "null", "dddd"}},
        {"before D was added", jet4Row(4, "aaaa", {"bb", "deleted", "ccc"}, {0, 1, 2, 3}),
         {"aaaa", "bb", "ccc", "null"}},
        {"before C and D", jet4Row(2, "aaaa", {"bb"}, {0, 1}), {"aaaa", "bb", "null", "null"}},
        // A mask bit beyond the record's own columns says nothing.
        {"mask bits beyond the record", jet4Row(2, "aaaa", {"bb"}, {0, 1, 3, 4, 7}), {"aaaa", "bb", "null", "null"}},
    };
    for (const auto &c : cases) {
        const QByteArray page = QByteArray(100, 'x') + c.row + QByteArray(50, 'y');
        EXPECT_EQ(values(page, 100, int(c.row.size())), c.expected) << c.name;
    }
}

TEST(JetRow, ARecordThatDoesNotFitIsRefusedBeforeAnythingIsRead)
{
    const QByteArray good = jet4Row(5, "aaaadddd", {"bb", "deleted", "ccc"}, {0, 1, 2, 3, 4});
    QByteArray wildOffset = good;
    wildOffset[good.size() - 1 - 1 - 2 - 2 - 1] = char(0x7F); // the offset of B's end
    QByteArray manyColumns = good;
    manyColumns[1] = char(0x7F);
    QByteArray manyVars = good;
    manyVars[good.size() - 1 - 1] = char(0x40);
    const struct
    {
        const char *name;
        QByteArray row;
        int start;
        int size;
    } cases[] = {
        {"offset beyond the record", wildOffset, 0, int(good.size())},
        {"more columns than bytes", manyColumns, 0, int(good.size())},
        {"more variable columns than bytes", manyVars, 0, int(good.size())},
        {"longer than the page", good, 10, int(good.size())},
        {"before the page", good, -1, int(good.size())},
        {"empty", good, 0, 0},
        {"one byte", good, 0, 1},
    };
    for (const auto &c : cases) {
        const QByteArray page = c.row + QByteArray(c.start > 0 ? c.start - 1 : 0, 'y');
        EXPECT_EQ(values(page, c.start, c.size), QStringList{QStringLiteral("beschädigt")}) << c.name;
    }
}

QString testFile(const char *name)
{
    return qEnvironmentVariable("VELMORA_TEST_DATA") + u'/' + QString::fromUtf8(name);
}

const QRegularExpression GuidText(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));

// mdb-export prints a replication ID as the hexadecimal of its text, and
// that without the last hyphen: the cells compare as texts without
// hyphens, and ours must have all four. In Jet 3 texts it prints "?" for
// the five bytes that Windows-1252 leaves free, which Windows reads as the
// controls U+0081, U+008D, U+008F, U+0090 and U+009D, and so do we.
QStringList comparable(QStringList row, bool ours, bool jet3)
{
    for (QString &cell : row) {
        const QString text = QString::fromLatin1(QByteArray::fromHex(cell.toLatin1()));
        if (!ours && QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{35,36}\\}$")).match(text).hasMatch())
            cell = text;
        if (ours && jet3) {
            for (const char16_t free : {u'\u0081', u'\u008D', u'\u008F', u'\u0090', u'\u009D'})
                cell.replace(QChar(free), u'?');
        }
        if (!cell.startsWith(u'{') || !cell.endsWith(u'}') || cell.size() < 37)
            continue;
        if (ours) {
            EXPECT_TRUE(GuidText.match(cell).hasMatch()) << cell.toStdString();
        }
        cell.remove(u'-');
    }
    return row;
}

// Test databases of other Jet readers (see the README), each table compared
// cell by cell with what mdb-export prints.
TEST(JetPublicFiles, ArriveAsMdbExportPrintsThem)
{
    REQUIRE_MDB_EXPORT();
    const struct
    {
        const char *file;
        int version;
        const char *what;
        int guids;
    } cases[] = {
        {"delColTestV1997.mdb", 3, "deleted columns", 0},
        {"delColTestV2000.mdb", 4, "deleted columns: gaps in the column numbers", 0},
        {"overflowTestV2000.mdb", 4, "records older than added columns", 0},
        {"testIndexCodesV1997.mdb", 3, "replication IDs", 40},
        {"test2V1997.mdb", 3, "records over 256 bytes: a jump table", 0},
        {"testUnicodeCompV2003.mdb", 4, "compressed texts of every character", 0},
        {"nwind.mdb", 3, "all types of Jet 3", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what);
        QTemporaryDir dir;
        const QString source = testFile(c.file);
        const QString target = dir.filePath(QStringLiteral("t.db"));
        const ToolRun result = run({QStringLiteral("migrate"), source, target});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        JetFile jet(source);
        EXPECT_EQ(jet.version(), c.version);
        SqliteEngine db(target);
        db.open();
        int guids = 0;
        for (const QString &table : jet.tableNames()) {
            const QList<QStringList> expected = JetFixture::mdbExport(source, table);
            const QList<QStringList> got = JetFixture::migrated(db, source, table);
            ASSERT_EQ(got.size(), expected.size()) << table.toStdString();
            for (qsizetype row = 0; row < got.size(); ++row) {
                QStringList ours = comparable(got.at(row), true, c.version == 3);
                const QStringList theirs = comparable(expected.at(row), false, c.version == 3);
                // mdb-export prints this for any date before 1900.
                for (qsizetype i = 0; i < qMin(ours.size(), theirs.size()); ++i) {
                    if (theirs.at(i) == u"1900-01-00 00:00:00" && ours.at(i).left(4).toInt() < 1900)
                        ours[i] = theirs.at(i);
                }
                EXPECT_EQ(ours, theirs) << table.toStdString() << " record " << row + 1;
                for (const QString &cell : got.at(row))
                    guids += GuidText.match(cell).hasMatch() ? 1 : 0;
            }
        }
        EXPECT_EQ(guids, c.guids);
    }
}

// Copies of the sample that hang libmdb in its catalog (truncated, and
// with one byte changed), and a file cut from its start on which libmdb
// crashes there: each is refused, and the program goes on.
TEST(JetDamagedFiles, AReaderThatHangsOrCrashesIsStoppedAndTheFileRefused)
{
    QFile sample(JetFixture::sampleFile());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    QByteArray flipped = bytes;
    flipped[1531376] = char(0x01);
    QFile crashing(testFile("crash-catalog.mdb"));
    ASSERT_TRUE(crashing.open(QIODevice::ReadOnly));
    const QString hang = QStringLiteral("%1 Sekunden lang nichts geliefert und wurde beendet; die Datei ist wohl beschädigt.")
                             .arg(JetFile::StallSeconds);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"cut.mdb", bytes.left(1530000), hang},
        {"flipped.mdb", flipped, hang},
        {"crash.mdb", crashing.readAll(), QStringLiteral("abgestürzt; die Datei ist wohl beschädigt.")},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        const ToolRun result = run({QStringLiteral("migrate"), file, dir.filePath(QStringLiteral("t.db"))});
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: Das Leseprogramm hat "
                                                         "beim Lesen des Inhaltsverzeichnisses ")
                                              .arg(file))
                    || result.err.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: Das Leseprogramm ist "
                                                            "beim Lesen des Inhaltsverzeichnisses ")
                                                 .arg(file)))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.endsWith(c.why + u'\n')) << result.err.toStdString();
        EXPECT_EQ(result.err.count(u'\n'), 1) << "libmdb's own messages stay off the terminal";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromUtf8(c.name)}) << c.name;
    }
}

TEST(JetDamagedFiles, StoppingTheReadingChangesNothing)
{
    int asked = 0;
    try {
        JetFile jet(JetFixture::sampleFile(), [&] { return ++asked < 1; });
        jet.table(QStringLiteral("Orders"));
        ADD_FAILURE() << "the reading went on";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("abgebrochen"))) << error.message().toStdString();
    }
}

} // namespace
