#include "launcher/buttonlist.h"

#include "foundation/textfile.h"
#include "foundation/texts.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QString &buttonFile()
{
    static QString name = QStringLiteral("setup/_bt_mini.ini");
    return name;
}

} // namespace

QString ButtonFile()
{
    return buttonFile();
}

void SetButtonFile(const QString &fileName)
{
    buttonFile() = fileName;
}

void ButtonList::load(const QString &fileName)
{
    setText(ReadTextFile(fileName));
}

void ButtonList::setText(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines = lines;
}

QString ButtonList::nameOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals);
}

QString ButtonList::value(const QString &name) const
{
    if (name.isEmpty())
        return {};
    for (const QString &line : m_lines) {
        if (nameOf(line) == name)
            return line.mid(name.size() + 1);
    }
    return {};
}

QString ButtonList::parameters(const QString &id) const
{
    QString rest = value(id);
    CutItem(rest, QStringLiteral(","));
    return rest;
}

void ButtonList::resolvePrograms(const std::function<QString(const QString &)> &resolve)
{
    const QString comma = QStringLiteral(",");
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const QString name = nameOf(m_lines.at(i));
        if (!name.startsWith(QLatin1String("acApp_")))
            continue;
        QString rest = m_lines.at(i).mid(name.size() + 1);
        const QString caption = CutItem(rest, comma);
        const QString window = CutItem(rest, comma);
        const QString program = resolve(rest);
        if (program.isEmpty())
            m_lines.removeAt(i);
        else
            m_lines[i] = name % QLatin1Char('=') % caption % comma % window % comma % program;
    }
}

QList<CatBt::Category> ButtonList::categories() const
{
    // The first line of each name, found once for all lines: looking each
    // name up in the list would make a bar of n buttons cost n² comparisons.
    QHash<QString, QString> firstValues;
    firstValues.reserve(m_lines.size());
    for (const QString &line : m_lines) {
        const QString name = nameOf(line);
        if (!name.isEmpty() && !firstValues.contains(name))
            firstValues.insert(name, line.mid(name.size() + 1));
    }
    QList<CatBt::Category> result;
    for (const QString &line : m_lines) {
        const QString name = nameOf(line);
        if (name.isEmpty() || name.startsWith(QLatin1Char(';')))
            continue;
        QString rest = firstValues.value(name);
        if (rest.isEmpty())
            continue;
        const QString caption = CutItem(rest, QStringLiteral(","));
        if (name.startsWith(QLatin1Char('@'))) {
            result.append(CatBt::Category{caption, IsYes(rest), {}});
            continue;
        }
        if (result.isEmpty())
            result.append(CatBt::Category{defaultCategory(), true, {}});
        result.last().buttons.append(CatBt::Button{caption, name});
    }
    return result;
}
