#include "database/carddav/davxml.h"

#include "foundation/error.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView Dav = u"DAV:";
constexpr QStringView CardDav = u"urn:ietf:params:xml:ns:carddav";

// "HTTP/1.1 404 Not Found" gives 404; a line without a status gives 0.
int statusCode(const QString &line)
{
    const QStringList words = line.simplified().split(u' ');
    const int code = words.size() >= 2 ? words.at(1).toInt() : 0;
    return code >= 100 && code <= 599 ? code : 0;
}

bool is(const QXmlStreamReader &xml, QStringView ns, QStringView name)
{
    return xml.namespaceUri() == ns && xml.name() == name;
}

// The properties of one <propstat>, taken only when its status is 200.
struct Properties
{
    QByteArray etag;
    bool addressBook = false;
    QString principal;
    QString home;
    QByteArray addressData;
    int status = 0;
};

// The first <href> inside the element the reader stands on.
QString innerHref(QXmlStreamReader &xml)
{
    QString href;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (href.isEmpty() && is(xml, Dav, u"href")) {
                href = xml.readElementText().trimmed();
                continue;
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return href;
}

void readResourceType(QXmlStreamReader &xml, Properties &props)
{
    while (xml.readNextStartElement()) {
        if (is(xml, CardDav, u"addressbook"))
            props.addressBook = true;
        xml.skipCurrentElement();
    }
}

Properties readPropStat(QXmlStreamReader &xml)
{
    Properties props;
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, u"status")) {
            props.status = statusCode(xml.readElementText());
        } else if (is(xml, Dav, u"prop")) {
            while (xml.readNextStartElement()) {
                if (is(xml, Dav, u"getetag"))
                    props.etag = xml.readElementText().trimmed().toUtf8();
                else if (is(xml, Dav, u"resourcetype"))
                    readResourceType(xml, props);
                else if (is(xml, Dav, u"current-user-principal"))
                    props.principal = innerHref(xml);
                else if (is(xml, CardDav, u"addressbook-home-set"))
                    props.home = innerHref(xml);
                else if (is(xml, CardDav, u"address-data"))
                    props.addressData = xml.readElementText().toUtf8();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return props;
}

DavResponse readResponse(QXmlStreamReader &xml)
{
    DavResponse response;
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, u"href")) {
            response.href = xml.readElementText().trimmed();
        } else if (is(xml, Dav, u"status")) {
            response.status = statusCode(xml.readElementText());
        } else if (is(xml, Dav, u"propstat")) {
            const Properties props = readPropStat(xml);
            if (props.status != 200)
                continue;
            if (!props.etag.isEmpty())
                response.etag = props.etag;
            response.addressBook = response.addressBook || props.addressBook;
            if (!props.principal.isEmpty())
                response.principal = props.principal;
            if (!props.home.isEmpty())
                response.home = props.home;
            if (!props.addressData.isEmpty())
                response.addressData = props.addressData;
        } else {
            xml.skipCurrentElement();
        }
    }
    return response;
}

} // namespace

DavMultiStatus ParseMultiStatus(const QByteArray &body)
{
    QXmlStreamReader xml(body);
    DavMultiStatus result;
    if (!xml.readNextStartElement() || !is(xml, Dav, u"multistatus"))
        throw VelmoraError(u"Der Server hat keine WebDAV-Antwort gegeben."_s);
    while (xml.readNextStartElement()) {
        if (is(xml, Dav, u"response"))
            result.responses.append(readResponse(xml));
        else if (is(xml, Dav, u"sync-token"))
            result.syncToken = xml.readElementText().trimmed().toUtf8();
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError())
        throw VelmoraError(u"Die Antwort des Servers ist kein lesbares XML (%1, Zeile %2)."_s.arg(xml.errorString())
                               .arg(xml.lineNumber()));
    return result;
}
