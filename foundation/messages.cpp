#include "foundation/messages.h"

#include "foundation/texts.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<QStringList> &translationTable()
{
    static std::optional<QStringList> table;
    return table;
}

// The value of the first line named key, or a null string.
QString tableValue(const QStringList &table, const QString &key)
{
    const QString prefix = key + u'=';
    for (const QString &line : table) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

QString translate(const QString &key, const QString &defaultText, int depth)
{
    QString result = defaultText;
    const auto &table = translationTable();
    if (depth > 2 || key.isEmpty() || !table)
        return result;
    QString value = tableValue(*table, key);
    if (value.startsWith(u'{')) {
        value.remove(u'{');
        value.remove(u'}');
        value = translate(value, defaultText, depth + 1);
    }
    if (!value.isEmpty())
        result = value.replace(u'~', "\r\n"_L1);
    return result;
}

} // namespace

void SetTranslationTable(const QStringList &lines)
{
    translationTable() = lines;
}

void ClearTranslationTable()
{
    translationTable().reset();
}

bool HasTranslationTable()
{
    return translationTable().has_value();
}

QString TranslateText(const QString &key, const QString &defaultText)
{
    return translate(key, defaultText, 0);
}

namespace {

// "/n" marks a line break in message texts, but on this platform it also
// starts every path part beginning with "n" ("/home/nina"): inside a word that
// begins with "/" or holds another "/", it stays as it is.
bool hasPathSlash(const QString &word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word.at(i) == u'/' && (i + 1 >= word.size() || word.at(i + 1) != u'n'))
            return true;
    }
    return false;
}

QString lineBreaksOfMarks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace())
            wordStart = i + 1;
        if (c != u'/' || i + 1 >= text.size() || text.at(i + 1) != u'n') {
            result += c;
            continue;
        }
        qsizetype wordEnd = i + 2;
        while (wordEnd < text.size() && !text.at(wordEnd).isSpace())
            ++wordEnd;
        const QString before = text.mid(wordStart, i - wordStart);
        const QString after = text.mid(i + 2, wordEnd - i - 2);
        if (i == wordStart || hasPathSlash(before) || hasPathSlash(after)) {
            result += c;
            continue;
        }
        result += u"\r\n"_s;
        ++i;
        wordStart = i + 1;
    }
    return result;
}

} // namespace

Interaction::Button MsgDialog(const QString &text, Interaction::DialogType type,
                              Interaction::Buttons buttons)
{
    QString shown = lineBreaksOfMarks(text);
    if (HasTranslationTable()) {
        const QString translated = tableValue(*translationTable(), shown);
        if (!translated.isNull())
            shown = TranslateText(shown, shown);
    }
    return interaction().message(shown, type, buttons);
}

bool ShowMsg(const QVariant &message, const QString &kind)
{
    using Type = Interaction::DialogType;
    const QString text = VarToStrSafe(message);
    if (kind == "c"_L1 || kind == "?"_L1 || kind == "q"_L1)
        return MsgDialog(text, Type::Confirmation, Interaction::Yes | Interaction::No)
               == Interaction::Yes;
    Type type = Type::Information;
    if (kind == "w"_L1)
        type = Type::Warning;
    else if (kind == "e"_L1)
        type = Type::Error;
    else if (kind.isEmpty())
        type = Type::Custom;
    MsgDialog(text, type, Interaction::Ok);
    return false;
}

void ShowError(const QString &message)
{
    MsgDialog(message, Interaction::DialogType::Error, Interaction::Ok);
}

bool AskYesNo(const QString &text)
{
    return MsgDialog(text, Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No)
           == Interaction::Yes;
}
