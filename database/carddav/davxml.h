#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One <response> of a WebDAV multistatus, with the properties a CardDAV
// client asks for; only properties the server answered with 200 are set.
struct DavResponse
{
    QString href;   // percent-encoded, as the server wrote it
    int status = 0;   // the response's own status (404 for a removed card), 0 when it has none or none from 100 to 599
    QByteArray etag;
    bool addressBook = false;
    QString principal;   // current-user-principal
    QString home;        // addressbook-home-set
    QByteArray addressData;
};

struct DavMultiStatus
{
    QList<DavResponse> responses;
    QByteArray syncToken;
};

// Reads a multistatus body; raises VelmoraError for one that is no XML or
// no multistatus.
DavMultiStatus ParseMultiStatus(const QByteArray &body);
