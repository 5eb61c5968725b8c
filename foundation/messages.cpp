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

Interaction::Button MsgDialog(const QString &text, Interaction::DialogType type,
                              Interaction::Buttons buttons, LineMarks marks)
{
    QString shown = text;
    if (marks == LineMarks::Break)
        shown.replace("/n"_L1, "\r\n"_L1);
    if (HasTranslationTable()) {
        const QString translated = tableValue(*translationTable(), shown);
        if (!translated.isNull())
            shown = TranslateText(shown, shown);
    }
    return interaction().message(shown, type, buttons);
}

bool ShowMsg(const QVariant &message, const QString &kind, LineMarks marks)
{
    using Type = Interaction::DialogType;
    const QString text = VarToStrSafe(message);
    if (kind == "c"_L1 || kind == "?"_L1 || kind == "q"_L1)
        return MsgDialog(text, Type::Confirmation, Interaction::Yes | Interaction::No, marks)
               == Interaction::Yes;
    Type type = Type::Information;
    if (kind == "w"_L1)
        type = Type::Warning;
    else if (kind == "e"_L1)
        type = Type::Error;
    else if (kind.isEmpty())
        type = Type::Custom;
    MsgDialog(text, type, Interaction::Ok, marks);
    return false;
}

void ShowError(const QString &message, LineMarks marks)
{
    MsgDialog(message, Interaction::DialogType::Error, Interaction::Ok, marks);
}

bool AskYesNo(const QString &text)
{
    return MsgDialog(text, Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No)
           == Interaction::Yes;
}
