#include "foundation/error.h"
#include "formats/zip/zipwriter.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The members as Python's zipfile reads them, each checked against its CRC:
// name -> SHA-256 of the content; "bad" names the first damaged member.
QJsonObject readArchive(const QString &fileName)
{
    const char *script = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    out = {"bad": z.testzip() or ""}
    for info in z.infolist():
        out[info.filename] = hashlib.sha256(z.read(info)).hexdigest()
print(json.dumps(out))
)";
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(script), fileName});
    python.waitForFinished(-1);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString sha256(const std::string &data)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(data.data(), qsizetype(data.size())), QCryptographicHash::Sha256).toHex());
}

} // namespace

// A long member goes in many pieces, deflated on several threads; readers
// must see one stream whose CRC holds, in the plain and in the zip64 form.
TEST(ZipWriter, MembersReadBackByAnotherReader)
{
    QRandomGenerator random(4711);
    std::string streamed;
    std::vector<std::string> pieces;
    for (int piece = 0; piece < 40; ++piece) {
        std::string bytes;
        // Text that repeats across pieces, so the dictionaries matter, mixed with noise.
        for (int line = 0; line < 4000; ++line) {
            bytes += "<row r=\"" + std::to_string(piece * 4000 + line) + "\"><c t=\"inlineStr\"><is><t>Müller</t>";
            bytes += char(random.bounded(256));
        }
        streamed += bytes;
        pieces.push_back(bytes);
    }
    const std::string small = "<?xml version=\"1.0\"?><Types/>";

    for (const quint64 limit : {quint64(0xFFFFFFFFu), quint64(1)}) {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.zip"_s);
        ZipWriter zip(file, u"a.zip"_s, limit);
        zip.add("[Content_Types].xml", std::string(small));
        zip.begin("xl/worksheets/sheet1.xml");
        for (std::string piece : pieces)
            zip.write(std::move(piece));
        zip.end();
        zip.begin("empty.xml");
        zip.end();
        zip.finish();

        const QJsonObject read = readArchive(file);
        EXPECT_EQ(read.value("bad"_L1).toString(), QString()) << limit;
        EXPECT_EQ(read.value("[Content_Types].xml"_L1).toString(), sha256(small)) << limit;
        EXPECT_EQ(read.value("xl/worksheets/sheet1.xml"_L1).toString(), sha256(streamed)) << limit;
        EXPECT_EQ(read.value("empty.xml"_L1).toString(), sha256(std::string())) << limit;
    }
}

// A file that cannot be made, and a disk that fills up, are German messages.
TEST(ZipWriter, AFileThatCannotBeWrittenIsAMessage)
{
    QTemporaryDir dir;
    for (const QString &file : {dir.filePath(u"fehlt/a.zip"_s), u"/dev/full"_s}) {
        try {
            ZipWriter zip(file, u"Tabelle.xlsx"_s);
            zip.add("[Content_Types].xml", std::string(100000, 'x'));
            zip.finish();
            ADD_FAILURE() << "no error: " << file.toStdString();
        } catch (const VelmoraError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(u"Datei Tabelle.xlsx kann nicht gesichert werden"_s))
                << error.what();
        }
    }
}

// The room a plain member's local header keeps for zip64 sizes is the
// registered packaging growth hint (tag 0xA220, signature 0xA028), which
// readers of .xlsx files know, and not a tag of our own.
TEST(ZipWriter, PlainMembersReserveTheirRoomWithTheGrowthHint)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"a.zip"_s);
    {
        ZipWriter zip(file, u"a.zip"_s);
        zip.begin("xl/worksheets/sheet1.xml");
        zip.write(std::string(1000, 'x'));
        zip.end();
        zip.finish();
    }
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();
    const auto le16 = [&](int at) { return int(quint8(bytes.at(at))) | int(quint8(bytes.at(at + 1))) << 8; };
    const int nameLength = le16(26);
    ASSERT_EQ(le16(28), 20);
    const int extra = 30 + nameLength;
    EXPECT_EQ(le16(extra), 0xA220);
    EXPECT_EQ(le16(extra + 2), 16);
    EXPECT_EQ(le16(extra + 4), 0xA028);
    EXPECT_EQ(le16(extra + 6), 12);
    EXPECT_EQ(bytes.mid(extra + 8, 12), QByteArray(12, '\0'));
}
