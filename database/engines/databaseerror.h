#pragma once

#include "foundation/error.h"

// The error every database routine raises: a German message a user can read.
// Passwords never appear in it. A VelmoraError, so that a catch of "any
// failure of ours" takes it too.
class DatabaseError : public VelmoraError
{
public:
    // A duplicate key is told apart, so that numbering can take the next number.
    enum class Kind { General, DuplicateKey };

    explicit DatabaseError(const QString &message, Kind kind = Kind::General)
        : VelmoraError(message), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    bool isDuplicateKey() const { return m_kind == Kind::DuplicateKey; }

private:
    Kind m_kind;
};
