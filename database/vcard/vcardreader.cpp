#include "database/vcard/vcardreader.h"

#include "foundation/textfile.h"
#include "foundation/texts.h"

#include <QBuffer>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

// Other programs write "_" in names of their own ("X-GOOGLE_TALK").
bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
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

constexpr qsizetype ChunkSize = 1 << 16;

} // namespace

qsizetype VCardReader::Line::valueStart()
{
    for (; colon < 0 && scanned < text.size(); ++scanned) {
        if (text.at(scanned) == '"')
            quoted = !quoted;
        else if (text.at(scanned) == ':' && !quoted)
            colon = scanned;
    }
    return colon;
}

bool VCardReader::Line::isQuotedPrintable()
{
    const qsizetype start = valueStart();
    return start > 0 && QByteArrayView(text).first(start).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

VCardReader::VCardReader(QIODevice &device)
    : m_device(&device)
{
}

VCardReader::VCardReader(const QByteArray &data)
    : m_owned(std::make_unique<QBuffer>())
{
    auto *buffer = static_cast<QBuffer *>(m_owned.get());
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    m_device = buffer;
    VCard card;
    while (next(card))
        m_cards.append(card);
}

VCardReader::~VCardReader() = default;

QList<VCardReader::Error> VCardReader::takeErrors()
{
    return std::exchange(m_errors, {});
}

bool VCardReader::refill()
{
    if (m_atEnd)
        return false;
    m_chunk = m_device->read(ChunkSize);
    m_at = 0;
    m_atEnd = m_chunk.isEmpty();
    return !m_atEnd;
}

// A line ends at CR LF, LF or CR alone.
bool VCardReader::readPhysical(QByteArray &line)
{
    line.clear();
    bool any = false;
    for (;;) {
        if (m_at >= m_chunk.size() && !refill())
            return any;
        any = true;
        const char *begin = m_chunk.constData() + m_at;
        const char *end = m_chunk.constData() + m_chunk.size();
        const char *stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        line.append(begin, stop - begin);
        m_at += stop - begin;
        if (stop == end)
            continue;
        ++m_at;
        if (*stop == '\r') {
            if (m_at >= m_chunk.size())
                refill();
            if (m_at < m_chunk.size() && m_chunk.at(m_at) == '\n')
                ++m_at;
        }
        return true;
    }
}

bool VCardReader::readLogical(Line &line)
{
    if (!m_started) {
        m_started = true;
        m_haveLookahead = readPhysical(m_lookahead);
        if (m_haveLookahead) {
            ++m_number;
            if (m_lookahead.startsWith("\xEF\xBB\xBF"))
                m_lookahead.remove(0, 3);
        }
    }
    if (!m_haveLookahead)
        return false;
    line = Line();
    line.text = std::move(m_lookahead);
    line.number = m_number;
    const bool legacy = m_inCard && m_card.isLegacy();
    QByteArray physical;
    while ((m_haveLookahead = readPhysical(physical))) {
        ++m_number;
        if (line.text.endsWith('=') && line.isQuotedPrintable()) {
            // A soft line break: what follows, blanks included, goes on the value.
            line.text.chop(1);
            line.text += physical;
        } else if (!physical.isEmpty() && (physical.at(0) == ' ' || physical.at(0) == '\t')) {
            // Version 2.1 folds before the blank, which then belongs to the value.
            line.text += legacy ? QByteArrayView(physical) : QByteArrayView(physical).sliced(1);
        } else {
            m_lookahead = std::move(physical);
            break;
        }
    }
    return true;
}

bool VCardReader::next(VCard &card)
{
    Line line;
    while (!m_ready && readLogical(line))
        readLine(line);
    if (!m_ready) {
        if (m_inCard && !m_broken)
            fail(m_card.line, QStringLiteral("Die Karte endet nicht mit END:VCARD."));
        m_inCard = false;
        return false;
    }
    card = std::move(m_card);
    m_card = VCard();
    m_ready = false;
    return true;
}

void VCardReader::fail(int line, const QString &message)
{
    m_errors.append(Error{line, message});
    m_broken = true;
}

void VCardReader::endCard()
{
    m_ready = !m_broken;
    if (!m_ready)
        m_card = VCard();
    m_inCard = false;
    m_broken = false;
}

void VCardReader::readLine(Line &line)
{
    const QByteArrayView trimmed = QByteArrayView(line.text).trimmed();
    if (trimmed.isEmpty())
        return;
    // Only a short line can be BEGIN or END; a long value is not copied for it.
    const QByteArray word = trimmed.size() <= 16 ? trimmed.toByteArray().toUpper() : QByteArray();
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
    bool skip = false;
    if (!parse(line, property, error, skip)) {
        if (skip)
            m_errors.append(Error{line.number, error});
        else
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

bool VCardReader::parse(Line &line, VCardProperty &property, QString &error, bool &skip) const
{
    const qsizetype colon = line.valueStart();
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
            error = QStringLiteral("Die Gruppe \"%1\" ist kein gültiger Name, die Zeile nicht übernommen.")
                        .arg(QString::fromUtf8(head.first()));
            skip = true;
            return false;
        }
    }
    if (!isName(name)) {
        error = QStringLiteral("\"%1\" ist kein gültiger Eigenschaftsname, die Zeile nicht übernommen.")
                    .arg(QString::fromUtf8(head.first()));
        skip = true;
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
