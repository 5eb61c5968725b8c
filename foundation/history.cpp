#include "foundation/history.h"

#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/textfile.h"

using namespace Qt::StringLiterals;

namespace {

qsizetype indexOfNoCase(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

void AddToHistory(const QString &text, QStringList &list, const QString &file, int pos, int max)
{
    if (text.isEmpty())
        return;
    const qsizetype existing = indexOfNoCase(list, text);
    if (existing > 0 && pos != 0)
        return;
    if (existing > 0)
        list.move(existing, 0);
    else if (existing < 0 && pos < 0)
        list.append(text);
    else if (existing < 0)
        list.insert(qMin<qsizetype>(pos, list.size()), text);
    if (max > 0) {
        while (list.size() > max)
            list.removeLast();
    }
    if (file.isEmpty())
        return;
    try {
        const QString content = list.isEmpty() ? QString() : list.join(u'\n') + u'\n';
        WriteTextFile(ExpandPath(file, QString()), content);
    } catch (const VelmoraError &) {
        ShowMsg(TranslateText(u"e_save_file"_s, u"Datei kann nicht gesichert werden!"_s), u"e"_s);
    }
}

QString HistorySetting(const QStringList &entries)
{
    QStringList items;
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            continue;
        if (entry.contains(u',') || entry.startsWith(u'"'))
            items.append(u'"' + QString(entry).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"');
        else
            items.append(entry);
    }
    return items.join(u',');
}

QStringList HistoryFromSetting(const QString &text)
{
    QStringList entries;
    QString entry;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"')
                entry += c;
            else if (i + 1 < text.size() && text.at(i + 1) == u'"')
                entry += text.at(++i);
            else
                quoted = false;
        } else if (c == u'"' && entry.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            if (!entry.isEmpty())
                entries.append(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    if (!entry.isEmpty())
        entries.append(entry);
    return entries;
}
