#include "database/vcard/vcardreader.h"

#include "foundation/error.h"
#include "foundation/systemtexts.h"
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

bool isName(QByteArrayView name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), isNameCharacter);
}

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Calls take(part) for each part of text between separators outside double quotes.
template <typename Take>
void splitOutsideQuotes(QByteArrayView text, char separator, Take take)
{
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '"')
            quoted = !quoted;
        else if (text.at(i) == separator && !quoted) {
            if (!take(text.sliced(start, i - start)))
                return;
            start = i + 1;
        }
    }
    take(text.sliced(start));
}

bool sameWord(QByteArrayView text, QByteArrayView word)
{
    return text.size() == word.size() && text.compare(word, Qt::CaseInsensitive) == 0;
}

int hexValue(char c)
{
    return HexDigitValue(static_cast<unsigned char>(c));
}

// Soft line breaks are gone with the unfolding; an "=" not followed by two
// hexadecimal digits stays as it is.
QByteArray quotedPrintableDecoded(QByteArrayView text)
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
// Words longer than this seldom repeat and are not kept for handing out again.
constexpr qsizetype KeptWordLength = 48;
constexpr qsizetype KeptWords = 1024;
constexpr qsizetype KeptHeadLength = 96;
constexpr qsizetype KeptHeads = 1024;

// As DecodeText reads a value; plain ASCII and UTF-8, nearly every value,
// without decoding it twice.
QString valueText(QByteArrayView bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes);
        if (!decoder.hasError())
            return text;
    }
    return DecodeText(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

QString upperWord(QByteArrayView text)
{
    return QString::fromUtf8(text).toUpper();
}

} // namespace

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

bool VCardReader::holds(qsizetype offset)
{
    while (m_lineStart + offset >= m_buffer.size()) {
        if (m_atEnd)
            return false;
        m_buffer.remove(0, m_lineStart);
        m_lineStart = 0;
        // At least as much as is held already: a long line takes few reads.
        const qsizetype held = m_buffer.size();
        const qsizetype wanted = std::max(ChunkSize, held);
        m_buffer.resize(held + wanted);
        const qint64 got = m_device->read(m_buffer.data() + held, wanted);
        // A file that cannot be read on is no file that ends here.
        if (got < 0)
            throw VelmoraError(QStringLiteral("Die Datei kann nicht weiter gelesen werden: %1")
                                   .arg(SystemTextInGerman(m_device->errorString())));
        m_buffer.resize(held + got);
        m_atEnd = got == 0;
    }
    return true;
}

QByteArrayView VCardReader::piece(qsizetype from, qsizetype to) const
{
    return QByteArrayView(m_buffer).sliced(m_lineStart + from, to - from);
}

bool VCardReader::unfoldedIsQuotedPrintable()
{
    for (; m_colon < 0 && m_headScanned < m_unfolded.size(); ++m_headScanned) {
        if (m_unfolded.at(m_headScanned) == '"')
            m_headQuoted = !m_headQuoted;
        else if (m_unfolded.at(m_headScanned) == ':' && !m_headQuoted)
            m_colon = m_headScanned;
    }
    return m_colon > 0 && m_unfolded.first(m_colon).toUpper().contains("QUOTED-PRINTABLE");
}

// A line ends at CR LF, LF or CR alone. The line is handed out from the
// buffer where it is one physical line, as nearly every line is.
bool VCardReader::readLogical(QByteArrayView &text, int &number)
{
    if (!m_started) {
        m_started = true;
        if (holds(2) && piece(0, 3) == "\xEF\xBB\xBF")
            m_lineStart += 3;
    }
    if (!holds(0))
        return false;
    number = ++m_number;
    const bool legacy = m_inCard && m_card.isLegacy();
    m_unfolded.resize(0);
    m_headScanned = 0;
    m_colon = -1;
    m_headQuoted = false;
    bool unfolded = false;
    qsizetype from = 0;   // the part of the line not yet in m_unfolded
    qsizetype end = 0;
    qsizetype next = 0;
    for (;;) {
        for (;;) {
            const char *data = m_buffer.constData() + m_lineStart;
            const qsizetype size = m_buffer.size() - m_lineStart;
            end = std::find_if(data + end, data + size, isBreak) - data;
            if (end < size || !holds(end))
                break;
        }
        next = end;
        if (holds(next) && at(next++) == '\r' && holds(next) && at(next) == '\n')
            ++next;
        if (!holds(next))
            break;
        const bool equals = end > from ? at(end - 1) == '=' : m_unfolded.endsWith('=');
        if (equals) {
            m_unfolded += piece(from, end);
            from = end;
            unfolded = true;
        }
        if (equals && unfoldedIsQuotedPrintable()) {
            // A soft line break: what follows, blanks included, goes on the value.
            m_unfolded.chop(1);
            from = next;
        } else if (at(next) == ' ' || at(next) == '\t') {
            // Version 2.1 folds before the blank, which then belongs to the value.
            m_unfolded += piece(from, end);
            unfolded = true;
            from = legacy ? next : next + 1;
        } else {
            break;
        }
        end = from;
        ++m_number;
    }
    if (unfolded) {
        m_unfolded += piece(from, end);
        text = m_unfolded;
    } else {
        text = piece(0, end);
    }
    m_lineStart += next;
    return true;
}

bool VCardReader::next(VCard &card)
{
    QByteArrayView line;
    int number = 0;
    while (!m_ready && readLogical(line, number))
        readLine(line, number);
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

void VCardReader::readLine(QByteArrayView text, int number)
{
    const QByteArrayView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (sameWord(trimmed, "BEGIN:VCARD")) {
        if (m_inCard && !m_broken)
            fail(m_card.line, QStringLiteral("Die Karte endet nicht mit END:VCARD."));
        m_broken = false;
        m_inCard = true;
        m_strayReported = false;
        m_card = VCard();
        m_card.line = number;
        m_card.version = QStringLiteral("3.0");
        m_card.properties.reserve(32);
        return;
    }
    if (!m_inCard) {
        if (!m_strayReported)
            m_errors.append(Error{number, QStringLiteral("Der Text steht außerhalb einer Karte (BEGIN:VCARD fehlt).")});
        m_strayReported = true;
        return;
    }
    if (sameWord(trimmed, "END:VCARD")) {
        endCard();
        return;
    }
    if (m_broken)
        return;
    VCardProperty property;
    QString error;
    bool skip = false;
    if (!parse(text, number, property, error, skip)) {
        if (skip)
            m_errors.append(Error{number, error});
        else
            fail(number, error);
        return;
    }
    if (property.name == u"VERSION") {
        const QString version = property.value.trimmed();
        if (version != u"2.1" && version != u"3.0" && version != u"4.0") {
            fail(number, QStringLiteral("Die vCard-Version \"%1\" wird nicht unterstützt (nur 2.1, 3.0 und 4.0).")
                                  .arg(version));
            return;
        }
        m_card.version = version;
        return;
    }
    m_card.properties.append(std::move(property));
}

QString VCardReader::word(QByteArrayView text, bool upper)
{
    if (text.size() > KeptWordLength)
        return upper ? upperWord(text) : QString::fromUtf8(text);
    QHash<QByteArray, QString> &kept = upper ? m_upperWords : m_words;
    const auto found = kept.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (found != kept.cend())
        return *found;
    const QString made = upper ? upperWord(text) : QString::fromUtf8(text);
    if (kept.size() < KeptWords)
        kept.insert(text.toByteArray(), made);
    return made;
}

bool VCardReader::takeName(QByteArrayView text, VCardProperty &property, QString &error)
{
    QByteArrayView name = text.trimmed();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0) {
        const QByteArrayView group = name.first(dot);
        name = name.sliced(dot + 1);
        if (!isName(group)) {
            error = QStringLiteral("Die Gruppe \"%1\" ist kein gültiger Name, die Zeile nicht übernommen.")
                        .arg(QString::fromUtf8(text));
            return false;
        }
        property.group = word(group);
    }
    if (!isName(name)) {
        error = QStringLiteral("\"%1\" ist kein gültiger Eigenschaftsname, die Zeile nicht übernommen.")
                    .arg(QString::fromUtf8(text));
        return false;
    }
    property.name = word(name, true);
    return true;
}

void VCardReader::takeParameter(QByteArrayView text, VCardProperty &property)
{
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) {
        const QByteArrayView bare = text.trimmed();
        // Version 2.1 names encodings and types by their bare words.
        const bool encoding = sameWord(bare, "QUOTED-PRINTABLE") || sameWord(bare, "BASE64") || sameWord(bare, "8BIT")
            || sameWord(bare, "7BIT");
        property.parameters.append({encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), word(bare)});
        return;
    }
    const QString name = word(text.first(equals).trimmed(), true);
    splitOutsideQuotes(text.sliced(equals + 1), ',', [&](QByteArrayView value) {
        value = value.trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.sliced(1, value.size() - 2);
        property.parameters.append({name, word(value)});
        return true;
    });
}

bool VCardReader::parse(QByteArrayView text, int number, VCardProperty &property, QString &error, bool &skip)
{
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size() && colon < 0; ++i) {
        if (text.at(i) == '"')
            quoted = !quoted;
        else if (text.at(i) == ':' && !quoted)
            colon = i;
    }
    if (colon < 0) {
        error = QStringLiteral("Der Zeile fehlt der Doppelpunkt vor dem Wert.");
        return false;
    }
    // Cards repeat their lines' names and parameters: each is taken apart once.
    const QByteArrayView head = text.first(colon);
    const auto kept = m_heads.constFind(QByteArray::fromRawData(head.data(), head.size()));
    if (kept != m_heads.cend()) {
        property = *kept;
    } else {
        bool named = false;
        splitOutsideQuotes(head, ';', [&](QByteArrayView part) {
            if (named)
                takeParameter(part, property);
            else
                named = takeName(part, property, error);
            return named;
        });
        if (!named) {
            skip = true;
            return false;
        }
        if (head.size() <= KeptHeadLength && m_heads.size() < KeptHeads)
            m_heads.insert(head.toByteArray(), property);
    }
    property.line = number;

    const auto given = [&](QLatin1String name) {
        return std::any_of(property.parameters.cbegin(), property.parameters.cend(),
                           [&](const VCardProperty::Parameter &parameter) { return parameter.name == name; });
    };
    QByteArray decoded;
    QByteArrayView value = text.sliced(colon + 1);
    if (property.hasParameter(QStringLiteral("ENCODING"), u"QUOTED-PRINTABLE")) {
        decoded = quotedPrintableDecoded(value);
        value = decoded;
    }
    if (!given(QLatin1String("CHARSET"))) {
        property.value = valueText(value);
        return true;
    }
    const QStringList charset = property.parameter(QStringLiteral("CHARSET"));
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
    return true;
}
