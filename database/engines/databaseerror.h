#pragma once

#include "foundation/error.h"

// The error every database routine raises: a German message a user can read.
// Passwords never appear in it. A VelmoraError, so that a catch of "any
// failure of ours" takes it too.
class DatabaseError : public VelmoraError
{
public:
    using VelmoraError::VelmoraError;
};
