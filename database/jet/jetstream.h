#pragma once

#include "database/jet/jetcolumn.h"

#include <QDataStream>

// What the reader program writes: QByteArray blocks in a QDataStream, each
// holding a tag and its values:
//   Catalog: qint32 version, QStringList tables (and the program ends)
//   Table:   QString name, qint64 rowCount, QList<JetColumn> columns
//   Row:     QVariantList values, as many as columns
//   End:     after the last record
//   Failure: QString message (and the program ends)
enum class JetMessage : quint8 { Catalog = 'C', Table = 'T', Row = 'R', End = 'E', Failure = 'X' };

constexpr QDataStream::Version JetStreamVersion = QDataStream::Qt_6_4;

QDataStream &operator<<(QDataStream &out, const JetColumn &column);
QDataStream &operator>>(QDataStream &in, JetColumn &column);
