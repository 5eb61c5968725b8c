#pragma once

#include <QByteArray>

// Splits RTF input into groups, control words, control symbols and text.
// Never reads past the end of its input; every token consumes at least one
// byte, so a loop over next() always terminates.
class RtfTokenizer
{
public:
    enum class Type { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, Text, Binary };

    struct Token
    {
        Type type = Type::End;
        QByteArray word;      // control word name, or the symbol character
        bool hasParam = false;
        int param = 0;        // clamped to the int range
        QByteArray text;      // text bytes, or the data of \binN
    };

    // Longest control word name kept; longer names are read and cut.
    static constexpr int MaxWordLength = 32;

    explicit RtfTokenizer(const QByteArray &data);

    Token next();
    // After \binN: the next n bytes are data, not RTF.
    Token readBinary(int n);
    bool atEnd() const { return m_pos >= m_data.size(); }
    // Where the next token begins, in bytes from the start.
    qsizetype position() const { return m_pos; }
    // The input from start to the position reached.
    QByteArray since(qsizetype start) const { return m_data.mid(start, m_pos - start); }

private:
    Token readControl();
    Token readText();

    QByteArray m_data;
    qsizetype m_pos = 0;
};
