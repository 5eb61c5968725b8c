#include "formats/rtf/rtftokenizer.h"

#include <limits>

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

RtfTokenizer::RtfTokenizer(const QByteArray &data)
    : m_data(data)
{
}

RtfTokenizer::Token RtfTokenizer::next()
{
    Token token;
    while (m_pos < m_data.size()) {
        const char c = m_data.at(m_pos);
        // Line ends carry no meaning in RTF; a zero byte is treated the same
        // so that binary junk cannot end a text run in the middle.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++m_pos;
            continue;
        }
        if (c == '{') {
            ++m_pos;
            token.type = Type::GroupOpen;
            return token;
        }
        if (c == '}') {
            ++m_pos;
            token.type = Type::GroupClose;
            return token;
        }
        if (c == '\\')
            return readControl();
        return readText();
    }
    return token;
}

RtfTokenizer::Token RtfTokenizer::readControl()
{
    Token token;
    ++m_pos; // the backslash
    if (m_pos >= m_data.size()) {
        token.type = Type::End;
        return token;
    }
    const char first = m_data.at(m_pos);
    if (!isLetter(first)) {
        ++m_pos;
        token.type = Type::ControlSymbol;
        token.word = QByteArray(1, first);
        if (first == '\'') {
            // \'hh: the two hex digits travel in text; a broken escape keeps
            // what there is and the reader drops it.
            const qsizetype n = qMin<qsizetype>(2, m_data.size() - m_pos);
            token.text = m_data.mid(m_pos, n);
            m_pos += n;
        }
        return token;
    }

    token.type = Type::ControlWord;
    while (m_pos < m_data.size() && isLetter(m_data.at(m_pos))) {
        if (token.word.size() < MaxWordLength)
            token.word.append(m_data.at(m_pos));
        ++m_pos;
    }

    bool negative = false;
    if (m_pos + 1 < m_data.size() && m_data.at(m_pos) == '-' && isDigit(m_data.at(m_pos + 1))) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_data.size() && isDigit(m_data.at(m_pos))) {
        token.hasParam = true;
        qint64 value = 0;
        constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
        while (m_pos < m_data.size() && isDigit(m_data.at(m_pos))) {
            if (value < limit)
                value = value * 10 + (m_data.at(m_pos) - '0');
            ++m_pos;
        }
        value = qMin(value, limit);
        if (negative)
            value = -value;
        token.param = int(qBound(qint64(std::numeric_limits<int>::min()), value,
                                         qint64(std::numeric_limits<int>::max())));
    }
    // One blank after a control word is its delimiter, not text.
    if (m_pos < m_data.size() && m_data.at(m_pos) == ' ')
        ++m_pos;
    return token;
}

RtfTokenizer::Token RtfTokenizer::readText()
{
    Token token;
    token.type = Type::Text;
    const qsizetype start = m_pos;
    while (m_pos < m_data.size()) {
        const char c = m_data.at(m_pos);
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n' || c == '\0')
            break;
        ++m_pos;
    }
    token.text = m_data.mid(start, m_pos - start);
    return token;
}

RtfTokenizer::Token RtfTokenizer::readBinary(int n)
{
    Token token;
    token.type = Type::Binary;
    const qsizetype count = qBound(qsizetype(0), qsizetype(n), m_data.size() - m_pos);
    token.text = m_data.mid(m_pos, count);
    m_pos += count;
    return token;
}
