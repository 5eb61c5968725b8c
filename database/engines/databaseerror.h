#pragma once

#include <QString>

#include <stdexcept>

// The error every database routine raises: a German message a user can read.
// Passwords never appear in it.
class DatabaseError : public std::runtime_error
{
public:
    // A duplicate key is told apart, so that numbering can take the next number.
    enum class Kind { General, DuplicateKey };

    explicit DatabaseError(const QString &message, Kind kind = Kind::General)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind)
    {
    }

    QString message() const { return m_message; }
    Kind kind() const { return m_kind; }
    bool isDuplicateKey() const { return m_kind == Kind::DuplicateKey; }

private:
    QString m_message;
    Kind m_kind;
};
