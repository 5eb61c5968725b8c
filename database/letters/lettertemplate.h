#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

class QTextCursor;
class QTextDocument;

// The values a letter template's placeholders («Name», «Briefanrede», …)
// stand for, and the letterhead picture for «Briefkopf».
struct LetterValues
{
    QHash<QString, QString> texts;   // by placeholder name, without the marks
    QImage letterhead;                // null: «Briefkopf» gets the sender's name

    static QStringList placeholderNames();
};

namespace LetterTemplate {

// The letter "Brief.rtf" starts from on first use: A4 in DIN 5008 form B,
// the letterhead above 45 mm, the remarks and address zones in lines of
// fixed height so that the address lies in the window of the envelope.
QByteArray defaultRtf();

// Replaces the placeholders between position from and the cursor end
// (the whole document when end is null), each with the format of its first
// character. Returns the names of placeholders it does not know, which stay
// as they are.
QStringList fill(QTextDocument *document, const LetterValues &values, int from = 0,
                 const QTextCursor *end = nullptr);

} // namespace LetterTemplate
