#include "database/carddav/carddavlinks.h"

#include "database/engines/engine.h"

using namespace Qt::StringLiterals;

CardDavLinks::CardDavLinks(Engine &engine, const QString &book) : m_engine(engine), m_book(book)
{
    createTables();
    const auto links = m_engine.query(u"select AddressId, Href, ETag, Hash, Card from CardDavLink where Book = ?"_s, {m_book});
    while (links->next()) {
        CardDavLink link{links->value(0).toLongLong(), links->value(1).toString(), links->value(2).toString().toUtf8(),
                         links->value(3).toString().toUtf8(), links->value(4).toByteArray()};
        m_hrefOfAddress.insert(link.addressId, link.href);
        m_links.insert(link.href, link);
    }
    const auto state = m_engine.query(u"select SyncToken, DeletionsAsked from CardDavBook where Book = ?"_s, {m_book});
    if (state->next()) {
        m_bookStored = true;
        m_syncToken = state->value(0).toString().toUtf8();
        m_deletionsConfirmed = state->value(1).toLongLong() != 0;
    }
}

void CardDavLinks::createTables()
{
    // A card with a photo may exceed the 64 KB of a MySQL text.
    const QString cardType = m_engine.dialect() == EngineDialect::MySql ? u"longblob"_s : u"blob"_s;
    if (!m_engine.hasTable(u"CardDavLink"_s))
        m_engine.exec(u"create table CardDavLink (Book varchar(255) not null, AddressId integer not null, "
                      u"Href varchar(255) not null, ETag varchar(255), Hash varchar(40), Card %1, "
                      u"primary key (Book, Href))"_s.arg(cardType));
    if (!m_engine.hasTable(u"CardDavBook"_s))
        m_engine.exec(u"create table CardDavBook (Book varchar(255) not null primary key, SyncToken varchar(255), "
                      u"DeletionsAsked integer)"_s);
}

const CardDavLink *CardDavLinks::ofHref(const QString &href) const
{
    const auto found = m_links.constFind(href);
    return found == m_links.cend() ? nullptr : &*found;
}

const CardDavLink *CardDavLinks::ofAddress(qint64 addressId) const
{
    const auto found = m_hrefOfAddress.constFind(addressId);
    return found == m_hrefOfAddress.cend() ? nullptr : ofHref(*found);
}

void CardDavLinks::store(const CardDavLink &link)
{
    const QVariantList values{link.addressId, QString::fromUtf8(link.etag), QString::fromUtf8(link.hash), link.card, m_book,
                              link.href};
    if (m_links.contains(link.href))
        m_engine.exec(u"update CardDavLink set AddressId = ?, ETag = ?, Hash = ?, Card = ? where Book = ? and Href = ?"_s, values);
    else
        m_engine.exec(u"insert into CardDavLink (AddressId, ETag, Hash, Card, Book, Href) values (?, ?, ?, ?, ?, ?)"_s, values);
    const auto old = m_links.constFind(link.href);
    if (old != m_links.cend() && old->addressId != link.addressId)
        m_hrefOfAddress.remove(old->addressId);
    m_links.insert(link.href, link);
    m_hrefOfAddress.insert(link.addressId, link.href);
}

void CardDavLinks::forget(const QString &href)
{
    const auto found = m_links.constFind(href);
    if (found == m_links.cend())
        return;
    m_engine.exec(u"delete from CardDavLink where Book = ? and Href = ?"_s, {m_book, href});
    m_hrefOfAddress.remove(found->addressId);
    m_links.erase(found);
}

void CardDavLinks::setSyncToken(const QByteArray &token)
{
    m_syncToken = token;
    storeBook();
}

void CardDavLinks::confirmDeletions()
{
    m_deletionsConfirmed = true;
    storeBook();
}

void CardDavLinks::storeBook()
{
    const QVariantList values{QString::fromUtf8(m_syncToken), m_deletionsConfirmed ? 1 : 0, m_book};
    if (m_bookStored)
        m_engine.exec(u"update CardDavBook set SyncToken = ?, DeletionsAsked = ? where Book = ?"_s, values);
    else
        m_engine.exec(u"insert into CardDavBook (SyncToken, DeletionsAsked, Book) values (?, ?, ?)"_s, values);
    m_bookStored = true;
}
