#include "database/vcard/vcardtext.h"

QString VCardEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' || c == u',' || c == u';') {
            escaped += u'\\';
            escaped += c;
        } else if (c == u'\r') {
            escaped += QLatin1String("\\n");
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            escaped += QLatin1String("\\n");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString VCardUnescaped(QStringView value, bool legacy)
{
    qsizetype escape = value.indexOf(u'\\');
    if (escape < 0)
        return value.toString();
    QString text;
    text.reserve(value.size());
    qsizetype done = 0;
    for (; escape >= 0 && escape + 1 < value.size(); escape = value.indexOf(u'\\', done)) {
        text += value.sliced(done, escape - done);
        const QChar next = value.at(escape + 1);
        // Other writers escape marks RFC 6350 leaves alone ("\"", "\:", "\'"):
        // before any mark the backslash is an escape, before a letter or digit
        // it is the text's own (a path's "C:\x").
        if (legacy ? next == u';' : next.unicode() < 128 && !next.isLetterOrNumber() && !next.isSpace()) {
            text += next;
            done = escape + 2;
        } else if (!legacy && (next == u'n' || next == u'N')) {
            text += u'\n';
            done = escape + 2;
        } else {
            text += u'\\';
            done = escape + 1;
        }
    }
    text += value.sliced(done);
    return text;
}

QStringList VCardComponents(QStringView value, QChar separator, bool legacy)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\') {
            ++i;
        } else if (value.at(i) == separator) {
            parts.append(VCardUnescaped(value.mid(start, i - start), legacy));
            start = i + 1;
        }
    }
    parts.append(VCardUnescaped(value.mid(start), legacy));
    return parts;
}

QString VCardLineBreaks(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(u'\r', u'\n');
    return result;
}
