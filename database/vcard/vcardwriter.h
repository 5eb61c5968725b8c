#pragma once

#include <QByteArray>
#include <QString>

// Writes vCards 4.0 (RFC 6350): UTF-8, CR LF, every line folded to at most
// 75 octets without splitting a UTF-8 sequence.
class VCardWriter
{
public:
    void begin();
    // Adds a content line; parameters (";TYPE=work") and value go as given,
    // escaped by the caller.
    void add(const QString &name, const QString &parameters, const QString &value);
    void end();

    const QByteArray &data() const { return m_data; }

private:
    void fold(const QByteArray &line);

    QByteArray m_data;
};
