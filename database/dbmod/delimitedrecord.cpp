#include "database/dbmod/delimitedrecord.h"

DelimitedRecord::DelimitedRecord(const QString &separator) : m_separator(separator)
{
}

bool DelimitedRecord::start(const QString &line)
{
    m_text = line;
    m_values.clear();
    m_unescaped.clear();
    m_at = 0;
    m_open = false;
    m_strayQuote = false;
    return parse();
}

bool DelimitedRecord::resume(QStringView lineEnd, QStringView line)
{
    Q_ASSERT(m_open);
    m_text.append(lineEnd);
    m_text.append(line);
    return parse();
}

QStringView DelimitedRecord::value(qsizetype i) const
{
    const Value &value = m_values.at(i);
    if (value.unescaped >= 0)
        return m_unescaped.at(value.unescaped);
    return QStringView(m_text).sliced(value.start, value.length);
}

qsizetype DelimitedRecord::separatorFrom(QStringView text, qsizetype at) const
{
    // A one-character separator is searched for faster.
    if (m_separator.size() == 1)
        return text.indexOf(m_separator.at(0), at);
    return text.indexOf(QStringView(m_separator), at);
}

bool DelimitedRecord::parse()
{
    const QStringView text(m_text);
    const qsizetype size = text.size();
    qsizetype at = m_at;
    for (;;) {
        if (!m_open) {
            // At the start of a value.
            if (at < size && text.at(at) == u'"') {
                m_open = true;
                m_openStart = at++;
                m_openEscaped = false;
            } else if (m_separator.size() == 1) {
                // Values as they stand, the common case, go at a character a step.
                const char16_t separator = m_separator.at(0).unicode();
                const char16_t *data = text.utf16();
                qsizetype end = at;
                while (end < size && data[end] != separator)
                    ++end;
                m_values.append({at, end - at, -1, false});
                if (end == size)
                    break;
                at = end + 1;
                continue;
            } else {
                const qsizetype end = separatorFrom(text, at);
                m_values.append({at, (end < 0 ? size : end) - at, -1, false});
                if (end < 0)
                    break;
                at = end + m_separator.size();
                continue;
            }
        }
        const qsizetype quote = text.indexOf(u'"', at);
        if (quote < 0) {
            if (m_openEscaped)
                m_openText.append(text.sliced(at));
            m_at = size;
            return false;
        }
        if (quote + 1 < size && text.at(quote + 1) == u'"') {
            if (!m_openEscaped) {
                m_openText = text.sliced(m_openStart + 1, quote - m_openStart - 1).toString();
                m_openEscaped = true;
            } else {
                m_openText.append(text.sliced(at, quote - at));
            }
            m_openText.append(u'"');
            at = quote + 2;
            continue;
        }
        m_open = false;
        const qsizetype after = quote + 1;
        if (after == size || text.sliced(after).startsWith(m_separator)) {
            if (m_openEscaped) {
                m_openText.append(text.sliced(at, quote - at));
                m_values.append({0, 0, int(m_unescaped.size()), true});
                m_unescaped.append(m_openText);
            } else {
                m_values.append({m_openStart + 1, quote - m_openStart - 1, -1, true});
            }
            if (after == size)
                break;
            at = after + m_separator.size();
            continue;
        }
        // Not quoted after all: the value runs as it stands to the next separator.
        const QStringView taken = text.sliced(m_openStart, quote - m_openStart);
        m_strayQuote = m_strayQuote || taken.contains(u'\n') || taken.contains(u'\r');
        const qsizetype end = separatorFrom(text, after);
        m_values.append({m_openStart, (end < 0 ? size : end) - m_openStart, -1, false});
        if (end < 0)
            break;
        at = end + m_separator.size();
    }
    m_at = size;
    return true;
}
