#include "database/engines/connectionstring.h"

namespace {

struct Pair
{
    qsizetype keyStart, keyEnd, valueStart, valueEnd, next;
};

// Reads the pair starting at from; value bounds exclude braces.
Pair readPair(const QString &text, qsizetype from)
{
    Pair pair{from, 0, 0, 0, 0};
    const qsizetype equals = text.indexOf(u'=', from);
    const qsizetype semicolon = text.indexOf(u';', from);
    if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
        pair.keyEnd = pair.valueStart = pair.valueEnd = semicolon < 0 ? text.size() : semicolon;
        pair.next = semicolon < 0 ? text.size() : semicolon + 1;
        return pair;
    }
    pair.keyEnd = equals;
    qsizetype start = equals + 1;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    if (start < text.size() && text.at(start) == u'{') {
        const qsizetype close = text.indexOf(u'}', start);
        pair.valueStart = start + 1;
        pair.valueEnd = close < 0 ? text.size() : close;
        const qsizetype after = text.indexOf(u';', pair.valueEnd);
        pair.next = after < 0 ? text.size() : after + 1;
        return pair;
    }
    pair.valueStart = start;
    pair.valueEnd = semicolon < 0 ? text.size() : semicolon;
    pair.next = semicolon < 0 ? text.size() : semicolon + 1;
    return pair;
}

bool isPasswordKey(const QString &key)
{
    return key.compare(u"pwd", Qt::CaseInsensitive) == 0 || key.compare(u"password", Qt::CaseInsensitive) == 0
        || key.endsWith(u"database password", Qt::CaseInsensitive);
}

} // namespace

ConnectionString::ConnectionString(const QString &text)
    : m_text(text)
{
    if (!text.contains(u'=')) {
        m_fileName = true;
        return;
    }
    qsizetype from = 0;
    while (from < text.size()) {
        const Pair pair = readPair(text, from);
        const QString key = text.mid(pair.keyStart, pair.keyEnd - pair.keyStart).trimmed();
        if (!key.isEmpty())
            m_pairs.append({key, text.mid(pair.valueStart, pair.valueEnd - pair.valueStart).trimmed()});
        from = pair.next;
    }
}

QString ConnectionString::value(QStringView key) const
{
    for (const auto &pair : m_pairs) {
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return QString();
}

QString ConnectionString::value(std::initializer_list<const char16_t *> keys) const
{
    for (const char16_t *key : keys) {
        if (contains(QStringView(key)))
            return value(QStringView(key));
    }
    return QString();
}

bool ConnectionString::contains(QStringView key) const
{
    for (const auto &pair : m_pairs) {
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConnectionString::masked(const QString &text)
{
    if (!text.contains(u'='))
        return text;
    QString result;
    qsizetype from = 0;
    while (from < text.size()) {
        const Pair pair = readPair(text, from);
        const QString key = text.mid(pair.keyStart, pair.keyEnd - pair.keyStart);
        if (isPasswordKey(key.trimmed()) && pair.valueEnd > pair.valueStart)
            result += text.mid(from, pair.valueStart - from) + QStringLiteral("***")
                + text.mid(pair.valueEnd, pair.next - pair.valueEnd);
        else
            result += text.mid(from, pair.next - from);
        from = pair.next;
    }
    return result;
}
