#pragma once

#include <QString>

#include <stdexcept>

// The error every database routine raises: a German message a user can read.
// Passwords never appear in it.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
