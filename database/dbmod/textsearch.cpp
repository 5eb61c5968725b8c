#include "database/dbmod/textsearch.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/fieldvalues.h"

namespace {

// ASCII letters only, as the search text is folded for the comparisons below.
QString lowerAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

bool fieldMatches(DataSet *dataSet, const QString &name, const QString &wanted, bool wholeOnly)
{
    try {
        const QString exported = FieldAsText(dataSet, name);
        if (exported.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
        Field *field = dataSet->findField(name);
        if (field && field->displayText().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
        return !wholeOnly && exported.contains(wanted, Qt::CaseInsensitive);
    } catch (const std::exception &) {
        return false;
    }
}

class ControlsSuspended
{
public:
    explicit ControlsSuspended(DataSet *dataSet) : m_dataSet(dataSet) { m_dataSet->disableControls(); }
    ~ControlsSuspended() { m_dataSet->enableControls(); }

private:
    DataSet *m_dataSet;
};

} // namespace

bool DBFindText(DataSet *dataSet, const QString &text, int direction, bool wholeOnly)
{
    if (text.isEmpty() || !dataSet || !dataSet->isActive())
        return false;
    QString fieldSpec;
    QString wanted = text;
    const int equals = text.indexOf(u'=');
    if (equals >= 0) {
        fieldSpec = text.left(equals);
        wanted = text.mid(equals + 1);
    }
    wanted = lowerAscii(wanted);
    if (wanted.size() >= 2 && wanted.startsWith(u'"') && wanted.endsWith(u'"'))
        wanted = wanted.mid(1, wanted.size() - 2);

    QStringList fields;
    ExpandFieldList(dataSet, fields, fieldSpec == u"*" ? QString() : fieldSpec);

    const DataSet::Bookmark start = dataSet->bookmark();
    ControlsSuspended suspended(dataSet);

    const auto matches = [&] {
        for (const QString &name : std::as_const(fields)) {
            if (fieldMatches(dataSet, name, wanted, wholeOnly))
                return true;
        }
        return false;
    };

    bool found = false;
    const std::optional<QVector<int>> candidates = dataSet->textSearchCandidates(fields, wanted);
    if (candidates) {
        // Only the records the storage names can match; they are tested all the same.
        const int from = direction == 0 ? 1 : dataSet->recNo() + (direction > 0 ? 1 : -1);
        if (direction < 0) {
            for (auto it = candidates->crbegin(); !found && it != candidates->crend(); ++it) {
                if (*it <= from) {
                    dataSet->setRecNo(*it);
                    found = matches();
                }
            }
        } else {
            for (auto it = candidates->cbegin(); !found && it != candidates->cend(); ++it) {
                if (*it >= from) {
                    dataSet->setRecNo(*it);
                    found = matches();
                }
            }
        }
    } else {
        if (direction == 0)
            dataSet->first();
        else if (direction > 0)
            dataSet->next();
        else
            dataSet->prior();
        while (!found && !(direction < 0 ? dataSet->bof() : dataSet->eof())) {
            found = matches();
            if (!found) {
                if (direction < 0)
                    dataSet->prior();
                else
                    dataSet->next();
            }
        }
    }
    if (!found && start.isValid())
        dataSet->gotoBookmark(start);
    return found;
}
