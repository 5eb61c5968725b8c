#pragma once

#include <QString>

// What a column of a Jet table holds, as far as the suite can take it over.
enum class JetKind { Text, Memo, Integer, Currency, Float, DateTime, Boolean, Binary, Guid, Unmapped };

struct JetColumn
{
    QString name;
    JetKind kind = JetKind::Unmapped;
    // Characters of a text column; 0 for the other kinds.
    int size = 0;
    // The type as Access names it, for messages.
    QString typeName;
};
