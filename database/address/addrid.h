#pragma once

#include <QString>

// The mnemonic address number: an 8-character stem taken from the firm or,
// without one, from name and first name, followed by a 4-digit counter.

// The stem, blanks turned into "0"; the letter case of the name stays.
QString AddrIdStem(const QString &company, const QString &name, const QString &firstname);
// The counter after the highest number stored with the stem (maxAddrId,
// empty when there is none): its digits from the ninth character on, plus 1.
QString AddrIdAfter(const QString &stem, const QString &maxAddrId);
