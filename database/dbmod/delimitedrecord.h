#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// The values of one record of delimited text, read with the quoting other
// programs write (RFC 4180): a value that starts with a double quote runs to
// the next lone double quote and may hold the separator and line breaks;
// "" inside it stands for one double quote. A value whose closing quote is
// followed by anything but the separator or the end of the line was not
// quoted that way and is taken as it stands, as are all other values.
class DelimitedRecord
{
public:
    explicit DelimitedRecord(const QString &separator);

    // Starts a record with its first line; false while a quoted value is
    // still open at the end of it, so that the next line belongs to it.
    bool start(const QString &line);
    // Adds the next line of an open record, after the line end before it;
    // false while the value is still open.
    bool resume(QStringView lineEnd, QStringView line);

    qsizetype size() const { return m_values.size(); }
    QStringView value(qsizetype i) const;
    // Whether value i was enclosed in quotes, which are not part of it.
    bool quoted(qsizetype i) const { return m_values.at(i).quoted; }
    // The record as it stands in the text, line ends included.
    const QString &text() const { return m_text; }

private:
    struct Value
    {
        qsizetype start;
        qsizetype length;
        int unescaped;   // its index in m_unescaped, or -1 when it is a piece of m_text
        bool quoted;
    };

    bool parse();
    qsizetype separatorFrom(QStringView text, qsizetype at) const;

    QString m_separator;
    QString m_text;
    QVector<Value> m_values;
    QStringList m_unescaped;   // quoted values that held ""
    qsizetype m_at = 0;        // where parsing goes on
    // The value open at the end of the text: where it starts (its quote),
    // its text so far when it holds "" (else it is a piece of m_text).
    bool m_open = false;
    qsizetype m_openStart = 0;
    bool m_openEscaped = false;
    QString m_openText;
};
