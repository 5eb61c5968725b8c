// libFuzzer entry for the spreadsheet writer: the input is read as a list of
// cells (text or number, at any row and column); the file written from them
// must read back as a spreadsheet holding exactly those cells, texts cut at
// the format's limit.
#include "foundation/atomicfile.h"
#include "database/dbmod/xlswriter.h"
#include "foundation/textfile.h"
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Cell
{
    quint16 row = 0;
    quint16 column = 0;
    bool isText = false;
    QString text;
    quint64 numberBits = 0;
};

// Each cell is a kind byte, row and column, then either the 8 bytes of a
// number or a length byte and that many UTF-16 units of a text.
QList<Cell> cellsOf(const uint8_t *data, size_t size)
{
    QList<Cell> cells;
    size_t at = 0;
    while (at + 5 <= size) {
        Cell cell;
        cell.isText = (data[at] & 1) != 0;
        cell.row = qFromLittleEndian<quint16>(data + at + 1);
        cell.column = qFromLittleEndian<quint16>(data + at + 3);
        at += 5;
        if (cell.isText) {
            const size_t length = at < size ? data[at++] : 0;
            const size_t units = std::min(length, (size - at) / 2);
            for (size_t i = 0; i < units; ++i)
                cell.text += QChar(qFromLittleEndian<quint16>(data + at + 2 * i));
            at += 2 * units;
        } else {
            if (at + 8 > size)
                break;
            cell.numberBits = qFromLittleEndian<quint64>(data + at);
            at += 8;
        }
        cells.append(cell);
    }
    return cells;
}

quint16 at16(const QByteArray &file, qsizetype at)
{
    return qFromLittleEndian<quint16>(file.constData() + at);
}

// Walks the records of the file: a beginning-of-file record, the cells in
// order, the end-of-file record and nothing after it.
bool readsBack(const QByteArray &file, const QList<Cell> &cells)
{
    if (file.size() < 12 || at16(file, 0) != 0x0809 || at16(file, 2) != 8)
        return false;
    qsizetype at = 12;
    for (const Cell &cell : cells) {
        if (at + 10 > file.size() || at16(file, at + 4) != cell.row || at16(file, at + 6) != cell.column)
            return false;
        const quint16 type = at16(file, at);
        const quint16 length = at16(file, at + 2);
        if (at + 4 + length > file.size())
            return false;
        if (cell.isText) {
            const QByteArray expected = EncodeWindows1252(cell.text.left(XlsWriter::MaxTextLength));
            if (type != 0x0204 || length != 8 + expected.size() || at16(file, at + 10) != expected.size()
                || file.mid(at + 12, expected.size()) != expected)
                return false;
        } else if (type != 0x0203 || length != 14 || qFromLittleEndian<quint64>(file.constData() + at + 10) != cell.numberBits) {
            return false;
        }
        at += 4 + length;
    }
    return file.size() == at + 4 && at16(file, at) == 0x000A && at16(file, at + 2) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<Cell> cells = cellsOf(data, size);
    const QString fileName = fuzzFile("cells.xls");
    {
        AtomicFile stream(fileName);
        XlsWriter writer(stream);
        for (const Cell &cell : cells) {
            if (cell.isText) {
                writer.label(cell.row, cell.column, cell.text);
            } else {
                double number;
                std::memcpy(&number, &cell.numberBits, sizeof number);
                writer.number(cell.row, cell.column, number);
            }
        }
        writer.finish();
        stream.commit();
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !readsBack(file.readAll(), cells))
        abort();
    return 0;
}
