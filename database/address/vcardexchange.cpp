#include "database/address/vcardexchange.h"

#include "database/address/addresscard.h"
#include "database/address/cardreadahead.h"
#include "database/address/vcardlinks.h"
#include "database/dataset/dataset.h"
#include "database/dataset/sqltable.h"
#include "database/dbmod/bulkwrite.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/exportprogress.h"
#include "database/engines/databaseerror.h"
#include "database/vcard/vcardreader.h"
#include "database/vcard/vcardwriter.h"
#include "foundation/atomicfile.h"

#include <QFile>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

Engine *engineOf(DataSet &dataSet)
{
    auto *table = qobject_cast<SqlTable *>(&dataSet);
    return table ? table->engine() : nullptr;
}

// Stores what one card gives; true when it updated a record. While the
// dataset showed no record before the run, added holds the hashes of the
// AddrIds the run stored: no other number can be located.
bool store(DataSet &dataSet, const AddressCard::FieldIndex &fields, const AddressCard::Reading &reading,
           VCardLinks &links, QSet<size_t> *added)
{
    QString addrId;
    for (const AddressCard::Value &value : std::as_const(reading.values)) {
        if (value.field == u"AddrId")
            addrId = value.value.toString();
    }
    if (addrId.isEmpty() && !reading.foreignUid.isEmpty())
        addrId = links.addrIdOf(reading.foreignUid);
    const bool locatable = !addrId.isEmpty() && (!added || added->contains(qHash(addrId)));
    const bool update = locatable && dataSet.locate(u"AddrId"_s, addrId);
    if (update) {
        dataSet.edit();
        try {
            AddressCard::apply(fields, reading.values);
            dataSet.post();
        } catch (...) {
            dataSet.cancel();
            throw;
        }
    } else {
        // As the file import adds: the record as a whole, not read back.
        QVector<QVariant> record = dataSet.newRecordValues();
        AddressCard::fill(fields, reading.values, record);
        try {
            dataSet.addRecord(record, true);
        } catch (...) {
            dataSet.cancel();
            throw;
        }
    }
    if (const Field *stored = fields.find(u"AddrId"_s)) {
        const QString number = stored->value().toString();
        links.remember(number, reading.foreignUid, reading.telTypes, update);
        if (added)
            added->insert(qHash(number));
    }
    return update;
}

} // namespace

int VCardExport(DataSet &dataSet, const QString &file, bool all)
{
    AtomicFile out(file);
    const QHash<QString, AddressCard::TelTypes> telTypes = VCardLinks(engineOf(dataSet)).telTypes();
    int written = 0;
    const Field *addrId = dataSet.findField(u"AddrId"_s);
    const auto writeCard = [&] {
        VCardWriter writer;
        AddressCard::write(writer, dataSet, addrId ? telTypes.value(addrId->value().toString()) : AddressCard::TelTypes());
        out.write(writer.data());
        ++written;
    };
    if (!all) {
        if (!dataSet.isEmpty())
            writeCard();
    } else {
        const RecordKept place(dataSet);
        const ControlsDisabled quiet(dataSet);
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            writeCard();
    }
    out.commit();
    return written;
}

VCardImportCount VCardImport(DataSet &dataSet, const QString &file, ExportProgress *progress)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw DatabaseError(u"Die Datei \"%1\" kann nicht gelesen werden (%2)."_s.arg(file, in.errorString()));
    if (dataSet.state() != DataSet::State::Browse)
        dataSet.post();
    VCardLinks links(engineOf(dataSet));
    VCardImportCount count;
    // Told in the order of the file, whether reading or storing failed.
    QList<std::pair<int, QString>> errors;
    const auto tell = [&] {
        std::stable_sort(errors.begin(), errors.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &error : std::as_const(errors))
            DBErrorList().append(error.second);
        errors.clear();
    };
    const AddressCard::FieldIndex fields(dataSet);
    QSet<size_t> added;
    QSet<size_t> *const addedOnly = dataSet.isEmpty() ? &added : nullptr;
    BulkWrite batch(&dataSet);
    const RecordKept place(dataSet);
    const ControlsDisabled quiet(dataSet);
    CardReadAhead cards(in, fields);
    // The cards are read as they come, so their number is not known ahead.
    if (progress)
        progress->started(0);
    int done = 0;
    for (;;) {
        CardReadAhead::Card card = cards.next();
        for (const VCardReader::Error &error : std::as_const(card.errors))
            errors.append({error.line, u"Zeile %1: %2"_s.arg(error.line).arg(error.message)});
        if (card.last)
            break;
        if (progress && done > 0 && done % ExportProgress::CheckEvery == 0) {
            progress->advanced(done);
            if (progress->aborted()) {
                count.aborted = true;
                break;
            }
        }
        ++done;
        try {
            if (store(dataSet, fields, card.reading, links, addedOnly))
                ++count.updated;
            else
                ++count.added;
            batch.written();
            for (const AddressCard::Skip &skip : std::as_const(card.reading.skipped))
                errors.append({skip.line, skip.message});
        } catch (const DatabaseError &error) {
            errors.append({card.line, u"Karte ab Zeile %1: %2"_s.arg(card.line).arg(error.message())});
        }
        tell();
    }
    batch.finish();
    tell();
    return count;
}
