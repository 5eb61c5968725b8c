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

bool isEmptyValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.userType()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::Bool:
        return !value.toBool();
    default:
        return false;
    }
}

// Whether the card's value says what the field holds already.
bool holds(const Field &field, const AddressCard::Value &card)
{
    const QVariant current = field.value();
    // An exact value tells a null apart; a standard one counts null, an
    // empty text and false as one.
    const auto empty = [&](const QVariant &value) { return card.exact ? value.isNull() : isEmptyValue(value); };
    if (empty(current) || empty(card.value))
        return empty(current) == empty(card.value);
    try {
        return field.convert(card.value) == current;
    } catch (const DatabaseError &) {
        return false;
    }
}

// Stores one card; true when it updated a record. kept tells the texts
// that went into the note.
bool store(DataSet &dataSet, const VCard &card, QStringList &kept)
{
    const QList<AddressCard::Value> values = AddressCard::values(card, dataSet, kept);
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
        for (const AddressCard::Value &value : values) {
            Field *field = dataSet.findField(value.field);
            if (!holds(*field, value))
                field->setValue(value.value);
        }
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
            QStringList kept;
            if (store(dataSet, card, kept))
                ++count.updated;
            else
                ++count.added;
            for (const QString &text : std::as_const(kept))
                errors.append({card.line, u"Karte ab Zeile %1: %2"_s.arg(card.line).arg(text)});
        } catch (const DatabaseError &error) {
            errors.append({card.line, u"Karte ab Zeile %1: %2"_s.arg(card.line).arg(error.message())});
        }
    }
    std::stable_sort(errors.begin(), errors.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &error : std::as_const(errors))
        DBErrorList().append(error.second);
    return count;
}
