#include "database/dbmod/dbcmd.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/dbstate.h"
#include "foundation/messages.h"

namespace {

QString asciiLower(const QString &word)
{
    QString lower = word;
    for (QChar &c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lower;
}

bool isOneOf(const QString &word, std::initializer_list<const char *> words)
{
    for (const char *candidate : words) {
        if (word == QLatin1String(candidate))
            return true;
    }
    return false;
}

bool isEditing(const DataSet &dataSet)
{
    return dataSet.state() == DataSet::State::Edit || dataSet.state() == DataSet::State::Insert;
}

bool reopenAtSameRecord(DataSet &dataSet)
{
    DataSet::Bookmark mark;
    if (dataSet.isActive()) {
        mark = dataSet.bookmark();
        dataSet.close();
    }
    dataSet.open();
    if (mark.isValid())
        dataSet.gotoBookmark(mark);
    return dataSet.isActive();
}

// The table of command words, tested from top to bottom.
bool runWord(DataSet &dataSet, QString word)
{
    if (word == QLatin1String("open")) {
        if (!dataSet.isActive())
            dataSet.open();
        return dataSet.isActive();
    }
    if (word == QLatin1String("reopen")) {
        dataSet.close();
        dataSet.open();
        return dataSet.isActive();
    }
    if (word == QLatin1String("reopenx"))
        return reopenAtSameRecord(dataSet);
    if (!dataSet.isActive())
        return false;

    if (word == QLatin1String("cancel")) {
        dataSet.cancel();
        return true;
    }
    if (word == QLatin1String("refresh")) {
        dataSet.refresh();
        return dataSet.isActive();
    }
    if (word == QLatin1String("refreshx")) {
        if (dataSet.kind() == DataSet::Kind::Sql)
            return DBCmd(&dataSet, QStringLiteral("reopenx"), DBErrSilent);
        dataSet.refresh();
        return dataSet.isActive();
    }
    if (word == QLatin1String("first")) {
        if (dataSet.bof())
            return false;
        dataSet.first();
        return true;
    }
    if (word == QLatin1String("prior")) {
        if (dataSet.bof())
            return false;
        dataSet.prior();
        return !dataSet.bof();
    }
    if (word == QLatin1String("next")) {
        if (dataSet.eof())
            return false;
        dataSet.next();
        return !dataSet.eof();
    }
    if (word == QLatin1String("last")) {
        if (dataSet.eof())
            return false;
        dataSet.last();
        return true;
    }
    if (isOneOf(word, {"edit", "update", "editadd", "editnew"})) {
        if (!dataSet.canModify())
            return false;
        if (dataSet.isModified() || isEditing(dataSet))
            return true;
        if (!dataSet.isEmpty()) {
            dataSet.edit();
            return true;
        }
    }
    if (isOneOf(word, {"new", "editnew"}))
        word = NewAppends() ? QStringLiteral("app") : QStringLiteral("ins");
    if (isOneOf(word, {"ins", "insert"})) {
        if (!dataSet.canModify())
            return false;
        dataSet.insert();
        return true;
    }
    if (isOneOf(word, {"add", "app", "append", "new", "neu", "editadd"})) {
        if (!dataSet.canModify())
            return false;
        dataSet.append();
        return true;
    }
    if (word == QLatin1String("post")) {
        if (dataSet.isModified() || isEditing(dataSet))
            dataSet.post();
        return !isEditing(dataSet);
    }
    if (word == QLatin1String("postx")) {
        if (!dataSet.isModified() && dataSet.state() != DataSet::State::Edit)
            return false;
        dataSet.post();
        return true;
    }
    if (isOneOf(word, {"del", "del1"})) {
        if (!dataSet.canModify() || dataSet.isEmpty())
            return false;
        if (word == QLatin1String("del")
            && !AskYesNo(TranslateText(QStringLiteral("dbMod.q_del_rec"), QStringLiteral("Datensatz löschen?"))))
            return false;
        dataSet.remove();
        return true;
    }
    return false;
}

} // namespace

bool NewAppends()
{
    const QString mode = asciiLower(NewRecMode());
    if (isOneOf(mode, {"ins", "insert"}))
        return false;
    // A mode that names no word of its own still chooses by its first letter.
    return isOneOf(mode, {"add", "app", "append", "new", "neu", "editadd"}) || mode.startsWith(QLatin1Char('a'));
}

bool DBCmd(DataSet *dataSet, const QString &cmd, int errMode)
{
    LastDBError().clear();
    DBErrorFlag() = false;
    if (cmd.isEmpty() || !dataSet)
        return false;
    QString word = asciiLower(cmd);
    if (word == QLatin1String("apost"))
        word = asciiLower(AfterPostCmd());
    try {
        return runWord(*dataSet, word);
    } catch (const DatabaseError &error) {
        const QString message = error.message();
        NoteDBError(message);
        switch (errMode) {
        case DBErrCancel:
            try {
                dataSet->cancel();
            } catch (const DatabaseError &) {
                // The dataset is past saving; the first error is the one to report.
            }
            break;
        case DBErrShow:
            ShowError(message, LineMarks::Keep);
            break;
        case DBErrRaise:
            throw DatabaseError(message);
        default:
            break;
        }
        return false;
    }
}

bool DBCheckPost(DataSet *dataSet, bool cancelOnError, bool reraise)
{
    if (!dataSet || !(isEditing(*dataSet) || dataSet->isModified()))
        return false;
    try {
        dataSet->post();
        return true;
    } catch (const DatabaseError &) {
        if (cancelOnError)
            dataSet->cancel();
        if (reraise)
            throw;
        return false;
    }
}

bool DBAddRec(DataSet *dataSet)
{
    if (!dataSet)
        return false;
    if (!asciiLower(NewRecMode()).startsWith(QLatin1Char('a')) && dataSet->recNo() != dataSet->recordCount())
        dataSet->insert();
    else
        dataSet->append();
    return true;
}

int DBDeleteAll(DataSet *dataSet, bool report)
{
    int count = 0;
    if (dataSet && dataSet->canModify()) {
        const ControlsDisabled quiet(*dataSet);
        dataSet->first();
        while (!dataSet->eof()) {
            try {
                dataSet->remove();
                ++count;
            } catch (const DatabaseError &) {
                dataSet->next();
            }
        }
    }
    if (report)
        ShowMsg(QString(QString::number(count) + QLatin1Char(' ')
                        + TranslateText(QStringLiteral("i_delete"), QStringLiteral("gelöscht"))),
                QStringLiteral("i"));
    return count;
}
