#include "editors/dbmemo/memofieldwrite.h"

#include "database/dataset/field.h"
#include "database/dbmod/dbcmd.h"
#include "database/engines/databaseerror.h"
#include "foundation/messages.h"
#include "foundation/texts.h"

using namespace Qt::StringLiterals;

MemoFieldWrite::MemoFieldWrite(DataSet *dataSet, const QString &field)
    : m_dataSet(dataSet), m_field(field)
{
    const Field *target = dataSet && dataSet->isActive() ? dataSet->findField(field) : nullptr;
    if (!target)
        return;
    // The editor shows line feeds only; the field keeps the line ends it has.
    const QString stored = target->value().toString();
    m_lineEnd = LineEndOf(stored);
    m_text = WithLineFeeds(stored);
    m_inserting = dataSet->state() == DataSet::State::Insert;
    if (!m_inserting)
        m_bookmark = dataSet->bookmark();
}

bool MemoFieldWrite::stillThere() const
{
    if (m_inserting)
        return m_dataSet->state() == DataSet::State::Insert;
    return m_dataSet->state() != DataSet::State::Insert && m_dataSet->bookmark() == m_bookmark;
}

bool MemoFieldWrite::write(const QString &text)
{
    if (!m_dataSet || !m_dataSet->isActive()) {
        ShowError(u"Die Tabelle ist nicht mehr geöffnet; der Text wurde nicht gespeichert."_s);
        return false;
    }
    if (!stillThere()) {
        ShowError(u"Ein anderer Datensatz ist inzwischen ausgewählt; der Text wurde nicht gespeichert."_s);
        return false;
    }
    Field *target = m_dataSet->findField(m_field);
    if (!target || target->isReadOnly() || !m_dataSet->canModify()) {
        ShowError(u"Das Feld '%1' kann nicht geändert werden."_s.arg(target ? target->displayName() : m_field),
                  LineMarks::Keep);
        return false;
    }
    // A blank text empties the field: an empty text, not null.
    QString stored = text.trimmed().isEmpty() ? u""_s : QString(text).replace(u'\n', m_lineEnd);
    if (!target->fits(stored)) {
        ShowError(TooLongText(target->displayName(), characterCount(stored), target->size()), LineMarks::Keep);
        return false;
    }
    const bool wasBrowsing = m_dataSet->state() == DataSet::State::Browse;
    if (!DBCmd(m_dataSet, u"edit"_s, DBErrShow))
        return false;
    try {
        target->setValue(stored);
    } catch (const DatabaseError &error) {
        if (wasBrowsing)
            m_dataSet->cancel();
        ShowError(error.message(), LineMarks::Keep);
        return false;
    }
    return true;
}
