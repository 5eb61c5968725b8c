#include "database/vcard/vcardreader.h"

#include "foundation/textfile.h"
#include "foundation/texts.h"

#include <QStringDecoder>

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isName(const QByteArray &name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), isNameCharacter);
}

// Splits at separator outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray &text, char separator)
{
    QList<QByteArray> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '"')
            quoted = !quoted;
        else if (text.at(i) == separator && !quoted) {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(text.mid(start));
    return parts;
}

// Where the value begins: the first colon outside quotes; -1 for none.
qsizetype valueStart(const QByteArray &text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '"')
            quoted = !quoted;
        else if (text.at(i) == ':' && !quoted)
            return i;
    }
    return -1;
}

int hexValue(char c)
{
    return HexDigitValue(static_cast<unsigned char>(c));
}

// Soft line breaks are gone with the unfolding; an "=" not followed by two
// hexadecimal digits stays as it is.
QByteArray quotedPrintableDecoded(const QByteArray &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '=' && i + 2 < text.size() && hexValue(text.at(i + 1)) >= 0 && hexValue(text.at(i + 2)) >= 0) {
            bytes += char(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2)));
            i += 2;
        } else {
            bytes += text.at(i);
        }
    }
    return bytes;
}

bool isQuotedPrintable(const QByteArray &line)
{
    const qsizetype colon = valueStart(line);
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

} // namespace

VCardReader::VCardReader(const QByteArray &data)
{
    qsizetype position = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int number = 0;
    Line logical{QByteArray(), 0};
    bool pending = false;
    while (position < data.size()) {
        qsizetype end = position;
        while (end < data.size() && data.at(end) != '\r' && data.at(end) != '\n')
            ++end;
        const QByteArray physical = data.mid(position, end - position);
        ++number;
        position = end;
        if (position < data.size() && data.at(position) == '\r')
            ++position;
        if (position < data.size() && data.at(position) == '\n' && (position == end || data.at(position - 1) == '\r'))
            ++position;

        const bool legacy = m_inCard && m_card.isLegacy();
        if (pending && logical.text.endsWith('=') && isQuotedPrintable(logical.text)) {
            // A soft line break: what follows, blanks included, goes on the value.
            logical.text.chop(1);
            logical.text += physical;
        } else if (pending && !physical.isEmpty() && (physical.at(0) == ' ' || physical.at(0) == '\t')) {
            // Version 2.1 folds before the blank, which then belongs to the value.
            logical.text += legacy ? physical : physical.mid(1);
        } else {
            if (pending)
                readLine(logical);
            logical = Line{physical, number};
            pending = true;
        }
    }
    if (pending)
        readLine(logical);
    if (m_inCard && !m_broken)
        fail(m_card.line, QStringLiteral("Die Karte endet nicht mit END:VCARD."));
}

void VCardReader::fail(int line, const QString &message)
{
    m_errors.append(Error{line, message});
    m_broken = true;
}

void VCardReader::endCard()
{
    if (!m_broken)
        m_cards.append(m_card);
    m_card = VCard();
    m_inCard = false;
    m_broken = false;
}

void VCardReader::readLine(const Line &line)
{
    if (line.text.trimmed().isEmpty())
        return;
    const QByteArray word = line.text.trimmed().toUpper();
    if (word == "BEGIN:VCARD") {
        if (m_inCard && !m_broken)
            fail(m_card.line, QStringLiteral("Die Karte endet nicht mit END:VCARD."));
        m_broken = false;
        m_inCard = true;
        m_strayReported = false;
        m_card = VCard();
        m_card.line = line.number;
        m_card.version = QStringLiteral("3.0");
        return;
    }
    if (!m_inCard) {
        if (!m_strayReported)
            m_errors.append(Error{line.number, QStringLiteral("Der Text steht außerhalb einer Karte (BEGIN:VCARD fehlt).")});
        m_strayReported = true;
        return;
    }
    if (word == "END:VCARD") {
        endCard();
        return;
    }
    if (m_broken)
        return;
    VCardProperty property;
    QString error;
    if (!parse(line, property, error)) {
        fail(line.number, error);
        return;
    }
    if (property.name == u"VERSION") {
        const QString version = property.value.trimmed();
        if (version != u"2.1" && version != u"3.0" && version != u"4.0") {
            fail(line.number, QStringLiteral("Die vCard-Version \"%1\" wird nicht unterstützt (nur 2.1, 3.0 und 4.0).")
                                  .arg(version));
            return;
        }
        m_card.version = version;
        return;
    }
    m_card.properties.append(property);
}

bool VCardReader::parse(const Line &line, VCardProperty &property, QString &error) const
{
    const qsizetype colon = valueStart(line.text);
    if (colon < 0) {
        error = QStringLiteral("Der Zeile fehlt der Doppelpunkt vor dem Wert.");
        return false;
    }
    const QList<QByteArray> head = splitOutsideQuotes(line.text.left(colon), ';');
    QByteArray name = head.first().trimmed();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0) {
        property.group = QString::fromLatin1(name.left(dot));
        name = name.mid(dot + 1);
        if (!isName(property.group.toLatin1())) {
            error = QStringLiteral("Die Gruppe \"%1\" ist kein gültiger Name.").arg(QString::fromUtf8(head.first()));
            return false;
        }
    }
    if (!isName(name)) {
        error = QStringLiteral("\"%1\" ist kein gültiger Eigenschaftsname.").arg(QString::fromUtf8(head.first()));
        return false;
    }
    property.name = QString::fromLatin1(name).toUpper();
    property.line = line.number;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray &text = head.at(i);
        const qsizetype equals = text.indexOf('=');
        VCardProperty::Parameter parameter;
        if (equals < 0) {
            const QByteArray bare = text.trimmed().toUpper();
            // Version 2.1 names encodings and types by their bare words.
            const bool encoding = bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT";
            parameter.name = encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE");
            parameter.values.append(QString::fromUtf8(text.trimmed()));
        } else {
            parameter.name = QString::fromUtf8(text.left(equals).trimmed()).toUpper();
            for (QByteArray value : splitOutsideQuotes(text.mid(equals + 1), ',')) {
                value = value.trimmed();
                if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                    value = value.mid(1, value.size() - 2);
                parameter.values.append(QString::fromUtf8(value));
            }
        }
        property.parameters.append(parameter);
    }

    QByteArray value = line.text.mid(colon + 1);
    const QStringList encoding = property.parameter(QStringLiteral("ENCODING"));
    if (encoding.contains(QStringLiteral("QUOTED-PRINTABLE"), Qt::CaseInsensitive))
        value = quotedPrintableDecoded(value);
    const QStringList charset = property.parameter(QStringLiteral("CHARSET"));
    if (charset.isEmpty()) {
        property.value = DecodeText(value);
    } else {
        QStringDecoder decoder(charset.first().trimmed().toLatin1().constData());
        if (!decoder.isValid()) {
            error = QStringLiteral("Den Zeichensatz \"%1\" kennt das Programm nicht.").arg(charset.first());
            return false;
        }
        property.value = decoder.decode(value);
        if (decoder.hasError()) {
            error = QStringLiteral("Der Wert ist kein Text im Zeichensatz \"%1\".").arg(charset.first());
            return false;
        }
    }
    return true;
}
