#pragma once

#include <QString>

class DataSet;

// Trimmed, with every character but "0" to "9" removed.
QString DigitsOnly(const QString &text);
// The digits a typed telephone number is searched by: DigitsOnly without
// one leading "0", so a number typed with its trunk prefix finds the same
// number stored in the international form.
QString PhoneSearchDigits(const QString &typed);

// Moves dataSet to the first record after the current one (from the first
// record with fromFirst) whose Phone, PhoneDirect, Fax and Mobile, joined
// without separator, hold digits. False, with the cursor back where it was,
// when no such record follows.
bool FindPhoneNumber(DataSet &dataSet, const QString &digits, bool fromFirst);
