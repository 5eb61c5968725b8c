#include "foundation/linkaddress.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QUrl WebAddressOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.-]*):"_s);
    static const QRegularExpression host(u"^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"_s);
    const QRegularExpressionMatch named = scheme.match(trimmed);
    // "www.firma.ch:8080" names a port, not a scheme.
    const bool hasScheme = named.hasMatch()
        && !(named.capturedLength() < trimmed.size() && trimmed.at(named.capturedLength()).isDigit());
    if (trimmed.isEmpty() || trimmed.contains(u' '))
        return {};
    if (hasScheme) {
        const QString name = named.captured(1).toLower();
        if (name != "http"_L1 && name != "https"_L1)
            return {};
    }
    const QUrl url(hasScheme ? trimmed : u"http://"_s + trimmed, QUrl::StrictMode);
    if (!url.isValid() || !host.match(url.host(QUrl::EncodeUnicode)).hasMatch() || !url.userInfo().isEmpty())
        return {};
    // Without a scheme, a word without a dot ("xterm") is a program's name, no host.
    if (!hasScheme && !url.host().contains(u'.'))
        return {};
    return url;
}

QUrl MailAddressOf(const QString &text)
{
    QString address = text.trimmed();
    if (address.startsWith(u"mailto:"_s, Qt::CaseInsensitive))
        address = address.mid(7);
    static const QRegularExpression plain(u"^[^\\s@?&<>,;:/\\\\\"]+@[A-Za-z0-9.-]+\\.[A-Za-z0-9-]+$"_s);
    if (!plain.match(address).hasMatch())
        return {};
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(address);
    return url;
}
