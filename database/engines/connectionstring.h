#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A connection string of "key=value;" pairs. Keys are compared without
// regard to letter case; a value may be written in braces ("{MySQL}") to
// hold ";" or "=". A text without "=" is a plain file name.
//
// Keys understood by the engines: Driver, Server (or Host), Port,
// Database (or Initial Catalog), Uid (or User, User Id), Pwd (or Password),
// Socket, Options, Exclusive; for files DBQ or Data Source.
class ConnectionString
{
public:
    ConnectionString() = default;
    explicit ConnectionString(const QString &text);

    bool isFileName() const { return m_fileName; }
    QString text() const { return m_text; }

    // The value of the first key present among keys; empty when none is.
    QString value(std::initializer_list<const char16_t *> keys) const;
    QString value(QStringView key) const;
    bool contains(QStringView key) const;

    // The text with every password value replaced by "***", for messages.
    static QString masked(const QString &text);

private:
    QString m_text;
    bool m_fileName = false;
    QList<QPair<QString, QString>> m_pairs;
};
