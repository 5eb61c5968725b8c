#include "database/letters/lettertemplate.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

const QString LetterheadName = QStringLiteral("Briefkopf");
const QString LetterheadResource = QStringLiteral("velmora-letterhead.png");

// The room the letterhead has: 160 mm wide, 33 mm high, in document pixels
// (96 dpi).
constexpr double LetterheadWidth = 160 / 25.4 * 96;
constexpr double LetterheadHeight = 33 / 25.4 * 96;

void insertLetterhead(QTextCursor &cursor, const QTextCharFormat &format, const LetterValues &values)
{
    if (values.letterhead.isNull()) {
        // An empty line would lose its fixed height and pull the address
        // out of the envelope's window.
        const QString sender = values.texts.value(QStringLiteral("Absender"));
        cursor.insertText(sender.isEmpty() ? QString(QChar::Nbsp) : sender, format);
        return;
    }
    QTextDocument *document = cursor.document();
    document->addResource(QTextDocument::ImageResource, QUrl(LetterheadResource), values.letterhead);
    const QSizeF size =
        QSizeF(values.letterhead.size()).scaled(QSizeF(LetterheadWidth, LetterheadHeight), Qt::KeepAspectRatio);
    QTextImageFormat image;
    image.setName(LetterheadResource);
    image.setWidth(size.width());
    image.setHeight(size.height());
    cursor.insertImage(image);
}

} // namespace

QStringList LetterValues::placeholderNames()
{
    return {QStringLiteral("Anrede"),  QStringLiteral("Vorname"),     QStringLiteral("Name"),
            QStringLiteral("Firma"),   QStringLiteral("Zusatz"),      QStringLiteral("Strasse"),
            QStringLiteral("PLZ"),     QStringLiteral("Ort"),         QStringLiteral("Land"),
            QStringLiteral("Briefanrede"), QStringLiteral("Datum"),   QStringLiteral("Betreff"),
            QStringLiteral("Adresse"), QStringLiteral("Absender"),    LetterheadName};
}

QByteArray LetterTemplate::defaultRtf()
{
    // Left margin 25 mm (the address window's 20 mm plus its inner 5 mm),
    // top margin 10 mm; the letterhead line is 35 mm high, so the remarks
    // zone starts at 45 mm: three lines of 5.9 mm, then six address lines of
    // 4.55 mm, 85 mm wide in all.
    return QByteArrayLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
        "\\paperw11906\\paperh16838\\margl1417\\margr1134\\margt567\\margb1134\n"
        "\\pard\\sl-1984\\slmult0\\f0\\b\\fs28 \\'abBriefkopf\\'bb\\b0\\par\n"
        "\\pard\\sl-335\\slmult0\\fs14 \\'abAbsender\\'bb\\par\n"
        "\\pard\\sl-335\\slmult0\\fs14\\par\n"
        "\\pard\\sl-335\\slmult0\\fs14\\par\n"
        "\\pard\\sl-258\\slmult0\\fs20 \\'abAdresse\\'bb\\par\n"
        "\\pard\\fs20\\par\\par\n"
        "\\pard\\qr\\fs20 \\'abDatum\\'bb\\par\n"
        "\\pard\\fs20\\par\n"
        "\\pard\\b\\fs20 \\'abBetreff\\'bb\\b0\\par\n"
        "\\pard\\fs20\\par\n"
        "\\pard\\fs20 \\'abBriefanrede\\'bb\\par\n"
        "\\pard\\fs20\\par\n"
        "\\pard\\fs20 \\par\n"
        "\\pard\\fs20\\par\n"
        "\\pard\\fs20 Freundliche Gr\\'fcsse\\par\n"
        "\\pard\\fs20\\par\\par\n"
        "\\pard\\fs20 \\'abAbsender\\'bb\\par\n"
        "}\n");
}

QStringList LetterTemplate::fill(QTextDocument *document, const LetterValues &values, int from,
                                 const QTextCursor *end)
{
    static const QRegularExpression placeholder(QStringLiteral("«([^«»\\n\\x{2029}]{1,40})»"));
    const QStringList known = LetterValues::placeholderNames();
    QStringList unknown;
    QTextCursor found(document);
    found.setPosition(from);
    while (true) {
        found = document->find(placeholder, found);
        if (found.isNull() || (end && found.selectionStart() >= end->position()))
            break;
        const QString name = found.selectedText().mid(1).chopped(1);
        if (!known.contains(name)) {
            if (!unknown.contains(name))
                unknown.append(name);
            found.setPosition(found.selectionEnd());
            continue;
        }
        QTextCursor first(document);
        first.setPosition(found.selectionStart() + 1);
        const QTextCharFormat format = first.charFormat();
        found.removeSelectedText();
        if (name == LetterheadName)
            insertLetterhead(found, format, values);
        else
            found.insertText(values.texts.value(name), format);
    }
    return unknown;
}
