#pragma once

#include "database/vcard/vcard.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QIODevice;

// Reads the cards of a .vcf file: versions 3.0 and 4.0, and 2.1 as far as
// it goes with 3.0 (quoted-printable values, CHARSET, bare type words).
// Folded lines are unfolded; values are UTF-8 unless CHARSET names another
// set, and a value that is no valid UTF-8 reads as Windows-1252. A card that
// cannot be read is left out and named in errors by the line where reading
// failed; the cards around it are read. A line whose property name no
// reader takes is left out of its card and named the same way.
//
// The file is read in pieces as cards are asked for, and every byte is
// looked at a bounded number of times: time grows with the file, memory
// with its longest card.
class VCardReader
{
public:
    struct Error
    {
        int line;
        QString message;
    };

    // Reads from device, which must stay open while cards are read.
    explicit VCardReader(QIODevice &device);
    // Reads every card of data at once (cards()).
    explicit VCardReader(const QByteArray &data);
    ~VCardReader();

    // The next card that reads; false at the end of the file.
    bool next(VCard &card);
    // What was found since the last call, in the order of the file.
    QList<Error> takeErrors();

    // With the constructor over data only.
    const QList<VCard> &cards() const { return m_cards; }
    const QList<Error> &errors() const { return m_errors; }

private:
    // Whether the buffer holds the byte at offset from the start of the line
    // being read, reading on when it does not; false at the end of the file.
    bool holds(qsizetype offset);
    char at(qsizetype offset) const { return m_buffer.at(m_lineStart + offset); }
    QByteArrayView piece(qsizetype from, qsizetype to) const;
    // The next logical line, unfolded; valid until the next call.
    bool readLogical(QByteArrayView &text, int &number);
    // Whether the line unfolded so far names the quoted-printable encoding
    // before its value.
    bool unfoldedIsQuotedPrintable();
    void readLine(QByteArrayView text, int number);
    // The property of a content line; false, with the reason in error, for
    // one that cannot be read. skip tells a line to leave out from one that
    // breaks its card.
    bool parse(QByteArrayView text, int number, VCardProperty &property, QString &error, bool &skip);
    bool takeName(QByteArrayView text, VCardProperty &property, QString &error);
    void takeParameter(QByteArrayView text, VCardProperty &property);
    // text as a QString (upper case with upper), the same one handed out
    // again for the names and parameter values every card repeats.
    QString word(QByteArrayView text, bool upper = false);
    void fail(int line, const QString &message);
    void endCard();

    std::unique_ptr<QIODevice> m_owned;
    QIODevice *m_device;
    // The file from the line being read on; what comes before is done with.
    QByteArray m_buffer;
    qsizetype m_lineStart = 0;
    QByteArray m_unfolded;   // a logical line of several physical ones
    qsizetype m_headScanned = 0;   // how far m_unfolded was searched for its colon
    qsizetype m_colon = -1;
    bool m_headQuoted = false;
    int m_number = 0;
    bool m_started = false;
    bool m_atEnd = false;
    QHash<QByteArray, QString> m_words;
    QHash<QByteArray, QString> m_upperWords;
    QHash<QByteArray, VCardProperty> m_heads;   // by what stands before the colon

    QList<VCard> m_cards;
    QList<Error> m_errors;
    VCard m_card;
    bool m_ready = false;        // m_card is complete
    bool m_inCard = false;
    bool m_broken = false;       // the card being read failed; skipped to its END
    bool m_strayReported = false;   // a stretch of lines outside any card was named
};
