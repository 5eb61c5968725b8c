#pragma once

#include "database/vcard/vcard.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads the cards of a .vcf file: versions 3.0 and 4.0, and 2.1 as far as
// it goes with 3.0 (quoted-printable values, CHARSET, bare type words).
// Folded lines are unfolded; values are UTF-8 unless CHARSET names another
// set, and a value that is no valid UTF-8 reads as Windows-1252. A card that
// cannot be read is left out and named in errors by the line where reading
// failed; the cards around it are read.
class VCardReader
{
public:
    struct Error
    {
        int line;
        QString message;
    };

    explicit VCardReader(const QByteArray &data);

    const QList<VCard> &cards() const { return m_cards; }
    const QList<Error> &errors() const { return m_errors; }

private:
    struct Line
    {
        QByteArray text;
        int number;
    };

    void readLine(const Line &line);
    // The property of a content line; false, with the reason in error, for
    // one that cannot be read.
    bool parse(const Line &line, VCardProperty &property, QString &error) const;
    void fail(int line, const QString &message);
    void endCard();

    QList<VCard> m_cards;
    QList<Error> m_errors;
    VCard m_card;
    bool m_inCard = false;
    bool m_broken = false;       // the card being read failed; skipped to its END
    bool m_strayReported = false;   // a stretch of lines outside any card was named
};
