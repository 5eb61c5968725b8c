#include "modules/phonesearch.h"

#include "database/dataset/dataset.h"

QString DigitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

QString PhoneSearchDigits(const QString &typed)
{
    QString digits = DigitsOnly(typed);
    if (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits;
}

bool FindPhoneNumber(DataSet &dataSet, const QString &digits, bool fromFirst)
{
    const ControlsDisabled frozen(dataSet);
    const DataSet::Bookmark start = dataSet.bookmark();
    const int startRecNo = dataSet.recNo();
    QVector<int> numbers;
    for (const char *name : {"Phone", "PhoneDirect", "Fax", "Mobile"})
        numbers.append(dataSet.fieldByName(QLatin1String(name))->index());
    // One pass over the stored values instead of moving the cursor through
    // every record; the scan leaves the cursor on the record it stopped at.
    int visited = 0;
    bool found = false;
    dataSet.scan(numbers, [&](const ScannedRecord &record) {
        ++visited;
        if (!fromFirst && visited <= startRecNo)
            return true;
        QString joined;
        for (int i = 0; i < numbers.size(); ++i)
            joined += record.value(i).toString();
        const QString stored = DigitsOnly(joined);
        found = !stored.isEmpty() && stored.contains(digits);
        return !found;
    });
    if (!found)
        dataSet.gotoBookmark(start);
    return found;
}
