#include "database/address/vcardexchange.h"

#include "database/address/addresscard.h"
#include "database/dataset/dataset.h"
#include "database/dbmod/dbstate.h"
#include "database/engines/databaseerror.h"
#include "database/vcard/vcardreader.h"
#include "database/vcard/vcardwriter.h"
#include "foundation/atomicfile.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Stores one card; true when it updated a record.
bool store(DataSet &dataSet, const VCard &card)
{
    const QList<AddressCard::Value> values = AddressCard::values(card, dataSet);
    QString addrId;
    for (const AddressCard::Value &value : values) {
        if (value.field == u"AddrId")
            addrId = value.value.toString();
    }
    const bool update = !addrId.isEmpty() && dataSet.locate(u"AddrId"_s, addrId);
    if (update)
        dataSet.edit();
    else
        dataSet.append();
    try {
        AddressCard::apply(dataSet, values);
        dataSet.post();
    } catch (...) {
        dataSet.cancel();
        throw;
    }
    return update;
}

} // namespace

int VCardExport(DataSet &dataSet, const QString &file, bool all)
{
    AtomicFile out(file);
    int written = 0;
    const auto writeCard = [&] {
        VCardWriter writer;
        AddressCard::write(writer, dataSet);
        out.write(writer.data());
        ++written;
    };
    if (!all) {
        if (!dataSet.isEmpty())
            writeCard();
    } else {
        const DataSet::Bookmark place = dataSet.bookmark();
        dataSet.disableControls();
        try {
            for (dataSet.first(); !dataSet.eof(); dataSet.next())
                writeCard();
        } catch (...) {
            dataSet.gotoBookmark(place);
            dataSet.enableControls();
            throw;
        }
        dataSet.gotoBookmark(place);
        dataSet.enableControls();
    }
    out.commit();
    return written;
}

VCardImportCount VCardImport(DataSet &dataSet, const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw DatabaseError(u"Die Datei \"%1\" kann nicht gelesen werden (%2)."_s.arg(file, in.errorString()));
    const VCardReader reader(in.readAll());
    // Told in the order of the file, whether reading or storing failed.
    QList<std::pair<int, QString>> errors;
    for (const VCardReader::Error &error : reader.errors())
        errors.append({error.line, u"Zeile %1: %2"_s.arg(error.line).arg(error.message)});
    if (dataSet.state() != DataSet::State::Browse)
        dataSet.post();
    VCardImportCount count;
    for (const VCard &card : reader.cards()) {
        try {
            if (store(dataSet, card))
                ++count.updated;
            else
                ++count.added;
        } catch (const DatabaseError &error) {
            errors.append({card.line, u"Karte ab Zeile %1: %2"_s.arg(card.line).arg(error.message())});
        }
    }
    std::stable_sort(errors.begin(), errors.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &error : std::as_const(errors))
        DBErrorList().append(error.second);
    return count;
}
