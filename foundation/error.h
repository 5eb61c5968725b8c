#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The general error of the suite: a German message a user can read. Raised
// by routines whose failures "propagate to the caller"; the application's
// general error handler shows message() and lets the program go on.
class VelmoraError : public std::exception
{
public:
    explicit VelmoraError(const QString &message)
        : m_message(message), m_utf8(message.toUtf8())
    {
    }

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
