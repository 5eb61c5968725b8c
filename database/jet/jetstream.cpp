#include "database/jet/jetstream.h"

QDataStream &operator<<(QDataStream &out, const JetColumn &column)
{
    return out << column.name << qint32(column.kind) << qint32(column.size) << column.typeName;
}

QDataStream &operator>>(QDataStream &in, JetColumn &column)
{
    qint32 kind = 0;
    qint32 size = 0;
    in >> column.name >> kind >> size >> column.typeName;
    column.kind = kind >= 0 && kind <= qint32(JetKind::Unmapped) ? JetKind(kind) : JetKind::Unmapped;
    column.size = size;
    return in;
}
