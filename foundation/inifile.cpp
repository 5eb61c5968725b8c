#include "foundation/inifile.h"

#include "foundation/error.h"
#include "foundation/savefile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The section a header line names, or a null string for other lines.
QString headerName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return {};
    const int close = trimmed.indexOf(u']');
    if (close < 0)
        return {};
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The key of a "key=value" line, or a null string.
QString keyOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(u'['))
        return {};
    const int eq = line.indexOf(u'=');
    if (eq < 0)
        return {};
    return line.left(eq).trimmed();
}

// The escaped form @"..." holds what a line cannot: line breaks and other
// control characters. No plain value written before begins with @" and ends
// with ", so those read as they always did.
bool isEscapedForm(const QString &text)
{
    return text.size() >= 3 && text.startsWith("@\""_L1) && text.endsWith(u'"');
}

bool isQuoted(const QString &text)
{
    return text.size() >= 2 && (text.startsWith(u'"') || text.startsWith(u'\''))
           && text.endsWith(text.at(0));
}

bool holdsControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t')
            return true;
    }
    return false;
}

QString escaped(const QString &value)
{
    QString text = u"@\""_s;
    for (const QChar c : value) {
        if (c == u'\\')
            text += "\\\\"_L1;
        else if (c == u'\r')
            text += "\\r"_L1;
        else if (c == u'\n')
            text += "\\n"_L1;
        else if (c.unicode() < 0x20 && c != u'\t')
            text += u"\\x%1"_s.arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text + u'"';
}

// The inverse of escaped(); a backslash it did not write stays as it is.
QString unescaped(QStringView text)
{
    QString value;
    value.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (next == u'\\' || next == u'r' || next == u'n') {
            value += next == u'r' ? u'\r' : next == u'n' ? u'\n' : u'\\';
            ++i;
            continue;
        }
        bool hex = false;
        const ushort code = next == u'x' && i + 3 < text.size() ? text.mid(i + 2, 2).toUShort(&hex, 16) : 0;
        if (hex) {
            value += QChar(code);
            i += 3;
        } else {
            value += c;
        }
    }
    return value;
}

// How a value stands in its line: plain when it reads back as it is,
// quoted (as the platform reads quotes) for outer blanks and quotes,
// escaped for what no line can hold.
QString lineValue(const QString &value)
{
    if (holdsControl(value) || isEscapedForm(value))
        return escaped(value);
    if (value != value.trimmed() || isQuoted(value))
        return u'"' + value + u'"';
    return value;
}

QString valueOf(const QString &line)
{
    const QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (isEscapedForm(value))
        return unescaped(QStringView(value).mid(2, value.size() - 3));
    if (isQuoted(value))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile IniFile::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    IniFile ini;
    const QString text = DecodeText(file.readAll(), &ini.m_format);
    ini.m_lines = fromText(text).m_lines;
    ini.m_loaded = true;
    return ini;
}

IniFile IniFile::loadForUpdate(const QString &fileName)
{
    if (!QFile::exists(fileName))
        return {};
    IniFile ini = load(fileName);
    if (!ini.m_loaded)
        throw VelmoraError(u"Datei %1 kann nicht gelesen werden."_s.arg(fileName));
    return ini;
}

IniFile IniFile::fromText(const QString &text)
{
    IniFile ini;
    QString normalised = text;
    normalised.replace("\r\n"_L1, "\n"_L1);
    normalised.replace(u'\r', u'\n');
    ini.m_lines = normalised.split(u'\n');
    // A final line end leaves no extra line.
    if (!ini.m_lines.isEmpty() && ini.m_lines.last().isEmpty())
        ini.m_lines.removeLast();
    return ini;
}

int IniFile::sectionLine(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = headerName(m_lines.at(i));
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    while (i < m_lines.size() && headerName(m_lines.at(i)).isNull())
        ++i;
    return i;
}

int IniFile::keyLine(const QString &section, const QString &key) const
{
    const int header = sectionLine(section);
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString name = keyOf(m_lines.at(i));
        if (!name.isNull() && name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return keyLine(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const int line = keyLine(section, key);
    return line < 0 ? defaultValue : valueOf(m_lines.at(line));
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString single = lineValue(value);

    const int existing = keyLine(section, key);
    if (existing >= 0) {
        const QString &line = m_lines.at(existing);
        m_lines[existing] = line.left(line.indexOf(u'=')).trimmed() + u'=' + single;
        return;
    }
    const QString entry = key + u'=' + single;
    const int header = sectionLine(section);
    if (header < 0) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(entry);
        return;
    }
    // After the last non-blank line of the section.
    int insertAt = sectionEnd(header);
    while (insertAt > header + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, entry);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const QString &line : m_lines) {
        const QString name = headerName(line);
        if (!name.isNull())
            names.append(name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    const int header = sectionLine(section);
    if (header < 0)
        return names;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString name = keyOf(m_lines.at(i));
        if (!name.isNull())
            names.append(name);
    }
    return names;
}

QString IniFile::text() const
{
    return m_lines.isEmpty() ? QString() : m_lines.join(u'\n') + u'\n';
}

void IniFile::save(const QString &fileName) const
{
    const QString content = text();
    // A file that is already UTF-8 or UTF-16 stays so; otherwise the write
    // encoding decides. Line ends are kept.
    TextFormat format = WriteFormatFor(content);
    if (m_loaded) {
        format = m_format.encoding == TextEncoding::Windows1252 ? format
                                                                : KeepFormatFor(m_format, content);
        format.lineEnd = m_format.lineEnd;
    }
    SaveFile(fileName, EncodeText(content, format));
}
