#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text comparison for filters, shared by the in-memory evaluator and the
// SQLite functions so both give the same records: letter case is ignored for
// every letter (umlauts included), "%" matches any run of characters and "_"
// exactly one.
namespace TextMatch {

QString fold(QStringView text);

// Three-way comparison without regard to letter case.
int compare(QStringView a, QStringView b);
bool like(QStringView text, QStringView pattern);

// The same on UTF-8, as SQLite hands values over; pure ASCII takes a fast path.
int compareUtf8(QByteArrayView a, QByteArrayView b);
bool likeUtf8(QByteArrayView text, QByteArrayView pattern);

} // namespace TextMatch
