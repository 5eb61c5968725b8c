#include "database/address/vcardlinks.h"

#include "database/engines/engine.h"

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1String Table("VCardLink");

} // namespace

VCardLinks::VCardLinks(Engine *engine)
    : m_engine(engine)
{
}

bool VCardLinks::hasTable()
{
    if (m_hasTable < 0)
        m_hasTable = m_engine->hasTable(Table) ? 1 : 0;
    return m_hasTable == 1;
}

// Portable to SQLite and every server: plain varchar columns, a key short
// enough for MySQL's index limits.
void VCardLinks::createTable()
{
    const QString table = m_engine->quoteName(Table);
    m_engine->exec(u"CREATE TABLE "_s + table + u" (AddrId varchar(20) NOT NULL PRIMARY KEY, Uid varchar(200), Tel varchar(250))"_s);
    m_engine->exec(u"CREATE INDEX idx_VCardLinkUid ON "_s + table + u" (Uid)"_s);
    m_hasTable = 1;
}

QString VCardLinks::addrIdOf(const QString &uid)
{
    if (!m_engine)
        return m_uids.value(uid);
    if (uid.isEmpty() || !hasTable())
        return QString();
    const auto cursor = m_engine->query(u"SELECT AddrId FROM "_s + m_engine->quoteName(Table) + u" WHERE Uid = ?"_s, {uid});
    return cursor->next() ? cursor->value(0).toString() : QString();
}

void VCardLinks::remember(const QString &addrId, const QString &uid, const AddressCard::TelTypes &telTypes, bool existing)
{
    const bool keep = !uid.isEmpty() || !telTypes.isEmpty();
    if (!m_engine) {
        if (!uid.isEmpty())
            m_uids.insert(uid, addrId);
        return;
    }
    if (!keep && (!existing || !hasTable()))
        return;
    if (keep && !hasTable())
        createTable();
    const QString table = m_engine->quoteName(Table);
    // A record deleted since may have left its number behind, or the card
    // went into another record (its first one not in the list's filter).
    m_engine->exec(u"DELETE FROM "_s + table + u" WHERE AddrId = ? OR Uid = ?"_s, {addrId, uid});
    if (keep) {
        const QString tel = AddressCard::telTypesText(telTypes);
        m_engine->exec(u"INSERT INTO "_s + table + u" (AddrId, Uid, Tel) VALUES (?, ?, ?)"_s,
                       {addrId, uid.isEmpty() ? QVariant() : QVariant(uid), tel.isEmpty() ? QVariant() : QVariant(tel)});
    }
}

QHash<QString, AddressCard::TelTypes> VCardLinks::telTypes()
{
    QHash<QString, AddressCard::TelTypes> types;
    if (!m_engine || !hasTable())
        return types;
    const auto cursor = m_engine->query(u"SELECT AddrId, Tel FROM "_s + m_engine->quoteName(Table) + u" WHERE Tel IS NOT NULL"_s);
    while (cursor->next())
        types.insert(cursor->value(0).toString(), AddressCard::telTypesOf(cursor->value(1).toString()));
    return types;
}
