#include "editors/rtf/rtfreader.h"

#include "editors/rtf/rtfcodepage.h"
#include "editors/rtf/rtftokenizer.h"
#include "editors/rtf/rtfunits.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

enum class Destination {
    Body,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    OldList,
    OldListTextBefore,
    OldListTextAfter,
    FieldInstruction,
};

// Old-style (\pn) numbering of a paragraph.
struct OldList
{
    bool active = false;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int level = 1;
    QString before;
    QString after;

    bool operator==(const OldList &o) const
    {
        return active == o.active && style == o.style && level == o.level
               && before == o.before && after == o.after;
    }
};

struct CharState
{
    int font = -1;          // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int vertical = 0;       // 1 superscript, -1 subscript
    int foreground = 0;     // colour table index; 0 is "auto"
    int highlight = 0;
    int href = -1;          // index into the parser's link list

    bool operator==(const CharState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold
               && italic == o.italic && underline == o.underline && strike == o.strike
               && hidden == o.hidden && vertical == o.vertical
               && foreground == o.foreground && highlight == o.highlight && href == o.href;
    }
    bool operator!=(const CharState &o) const { return !(*this == o); }
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int firstIndent = 0;    // twips, relative to the left indent
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;    // \sl: > 0 at least, < 0 exactly, 0 auto
    bool lineMultiple = false;
    bool pageBreakBefore = false;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int listOverride = 0;   // \lsN, 0 for none
    int listLevel = 0;
    OldList oldList;
};

struct GroupState
{
    Destination destination = Destination::Body;
    bool startsDestination = false;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
};

struct FontInfo
{
    QString name;
    int codePage = 0;
};

struct ListLevel
{
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    QString levelText;
};

struct PictureData
{
    enum class Kind { Unknown, Png, Jpeg } kind = Kind::Unknown;
    QByteArray bytes;
    int pendingNibble = -1;
    int widthPixels = 0;
    int heightPixels = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QTextListFormat::Style styleFromNfc(int nfc)
{
    switch (nfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    default: return QTextListFormat::ListDisc;
    }
}

// The bullet a list level draws, from the character its level text shows.
QTextListFormat::Style bulletStyle(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            continue;
        if (c == u'o' || c == QChar(0x25CB) || c == QChar(0xF06F))
            return QTextListFormat::ListCircle;
        if (c == QChar(0xA7) || c == QChar(0x25A0) || c == QChar(0xF0A7))
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    }
    return QTextListFormat::ListDisc;
}

bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

class Parser
{
public:
    Parser(const QByteArray &data, QTextDocument *document);
    bool run();

private:
    GroupState &state() { return m_stack.last(); }
    void openGroup();
    void closeGroup();
    void finishDestination(const GroupState &closed);

    void controlWord(const RtfTokenizer::Token &token);
    bool destinationWord(const QByteArray &word);
    bool characterWord(const QByteArray &word, bool hasParam, int param);
    bool paragraphWord(const QByteArray &word, bool hasParam, int param);
    bool tableDestinationWord(const QByteArray &word, bool hasParam, int param);
    void controlSymbol(const RtfTokenizer::Token &token);
    void textBytes(const QByteArray &bytes);
    void hexByte(const QByteArray &digits);
    void unicodeChar(int value);

    int currentCodePage();
    void flushBytes();
    void appendText(const QString &text);
    void appendBodyText(const QString &text);
    void flushRun();
    void ensureBlock();
    void endParagraph();
    void pageBreak();
    void applyParagraph();
    void attachToList();
    void insertPicture();
    void commitFont();

    QTextCharFormat charFormat(const CharState &chars) const;
    QTextBlockFormat blockFormat(const ParaState &para) const;

    RtfTokenizer m_tokenizer;
    QTextDocument *m_document;
    QTextCursor m_cursor;
    RtfCodePage m_codePages;

    QList<GroupState> m_stack;
    int m_overflowDepth = 0;
    bool m_damaged = false;
    bool m_ignorableNext = false;
    int m_skipCount = 0;            // fallback characters still to drop after \uN

    int m_ansiCodePage = RtfCodePage::Ansi;
    int m_defaultFont = 0;
    QHash<int, FontInfo> m_fonts;
    int m_fontNumber = 0;
    FontInfo m_fontEntry;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    QStringList m_hrefs;
    int m_fieldHref = -1;

    QHash<int, QList<ListLevel>> m_listDefinitions;   // by \listid
    QList<ListLevel> m_listLevels;
    int m_listId = 0;
    QHash<int, int> m_overrides;                      // \ls -> \listid
    int m_overrideList = 0;
    int m_overrideNumber = 0;
    QHash<qint64, QTextList *> m_lists;               // (\ls, level) -> list
    OldList m_oldList;
    OldList m_previousOldList;
    QTextList *m_previousOldTextList = nullptr;

    PictureData m_picture;
    int m_pictureCount = 0;

    // Pending 8-bit text and its code page, decoded as one piece so that
    // double-byte characters split over \'hh escapes stay whole.
    QByteArray m_bytes;
    int m_bytesCodePage = RtfCodePage::Ansi;
    QString m_destinationText;

    QString m_run;
    CharState m_runChars;
    bool m_blockPending = false;     // a paragraph ended; the next content opens a block
    bool m_blockHasContent = false;
    bool m_pendingCellTab = false;
    bool m_breakBeforeNext = false;
};

Parser::Parser(const QByteArray &data, QTextDocument *document)
    : m_tokenizer(data)
    , m_document(document)
    , m_cursor(document)
{
    m_stack.append(GroupState());
}

bool Parser::run()
{
    bool sawHeader = false;
    bool rootOpened = false;
    for (;;) {
        RtfTokenizer::Token token = m_tokenizer.next();
        switch (token.type) {
        case RtfTokenizer::Type::End:
            if (m_stack.size() > 1 || m_overflowDepth > 0)
                m_damaged = true;
            flushBytes();
            flushRun();
            applyParagraph();
            return sawHeader && !m_damaged;
        case RtfTokenizer::Type::GroupOpen:
            flushBytes();
            m_skipCount = 0;
            openGroup();
            rootOpened = true;
            break;
        case RtfTokenizer::Type::GroupClose:
            flushBytes();
            m_skipCount = 0;
            if (m_stack.size() == 1 && m_overflowDepth == 0) {
                m_damaged = true;
                break;
            }
            closeGroup();
            if (rootOpened && m_stack.size() == 1 && m_overflowDepth == 0) {
                // Whatever follows the outermost group is not part of the document.
                flushRun();
                applyParagraph();
                return sawHeader && !m_damaged;
            }
            break;
        case RtfTokenizer::Type::ControlWord:
            if (token.word == "rtf" && m_stack.size() == 2)
                sawHeader = true;
            if (token.word == "bin" && token.hasParam) {
                // The data after \binN is never RTF, whatever state we are in.
                const RtfTokenizer::Token binary = m_tokenizer.readBinary(token.param);
                if (m_skipCount > 0)
                    --m_skipCount;
                else if (state().destination == Destination::Picture)
                    m_picture.bytes.append(binary.text);
                break;
            }
            if (m_skipCount > 0) {
                --m_skipCount;
                break;
            }
            controlWord(token);
            break;
        case RtfTokenizer::Type::ControlSymbol:
            controlSymbol(token);
            break;
        case RtfTokenizer::Type::Text:
            textBytes(token.text);
            break;
        case RtfTokenizer::Type::Binary:
            break;
        }
    }
}

void Parser::openGroup()
{
    if (m_stack.size() >= RtfReader::MaxDepth) {
        ++m_overflowDepth;
        return;
    }
    GroupState inner = state();
    inner.startsDestination = false;
    m_stack.append(inner);
}

void Parser::closeGroup()
{
    m_ignorableNext = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    const GroupState closed = m_stack.takeLast();
    if (closed.startsDestination)
        finishDestination(closed);
}

void Parser::finishDestination(const GroupState &closed)
{
    switch (closed.destination) {
    case Destination::FontTable:
        commitFont();
        break;
    case Destination::Picture:
        if (state().destination == Destination::Body)
            insertPicture();
        break;
    case Destination::List:
        m_listDefinitions.insert(m_listId, m_listLevels);
        break;
    case Destination::LevelText:
        if (!m_listLevels.isEmpty())
            m_listLevels.last().levelText = m_destinationText;
        break;
    case Destination::ListOverride:
        if (m_overrideNumber > 0)
            m_overrides.insert(m_overrideNumber, m_overrideList);
        break;
    case Destination::OldListTextBefore:
        m_oldList.before = m_destinationText;
        break;
    case Destination::OldListTextAfter:
        m_oldList.after = m_destinationText;
        break;
    case Destination::OldList:
        m_oldList.active = true;
        state().para.oldList = m_oldList;
        break;
    case Destination::FieldInstruction: {
        const QString instruction = m_destinationText.trimmed();
        m_fieldHref = -1;
        if (instruction.startsWith(u"HYPERLINK", Qt::CaseInsensitive)) {
            QString target = instruction.mid(9).trimmed();
            const qsizetype open = target.indexOf(u'"');
            const qsizetype close = target.indexOf(u'"', open + 1);
            if (open >= 0 && close > open)
                target = target.mid(open + 1, close - open - 1);
            if (!target.isEmpty()) {
                m_hrefs.append(target);
                m_fieldHref = int(m_hrefs.size() - 1);
            }
        }
        break;
    }
    default:
        break;
    }
}

void Parser::controlWord(const RtfTokenizer::Token &token)
{
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    const QByteArray &word = token.word;
    if (state().destination == Destination::Skip)
        return;
    if (word != "u" && word != "uc")
        flushBytes();

    if (destinationWord(word))
        return;
    if (ignorable) {
        // An unknown destination marked with \* is skipped as a whole.
        state().destination = Destination::Skip;
        return;
    }
    if (word == "u" && token.hasParam) {
        unicodeChar(token.param);
        return;
    }
    if (word == "uc") {
        state().unicodeSkip = qBound(0, token.param, 8);
        return;
    }

    const Destination destination = state().destination;
    if (destination == Destination::FontTable) {
        if (word == "f")
            m_fontNumber = token.param;
        else if (word == "fcharset")
            m_fontEntry.codePage = RtfCodePage::fromCharset(token.param);
        else if (word == "cpg")
            m_fontEntry.codePage = token.param;
        return;
    }
    if (destination == Destination::ColorTable) {
        const int value = qBound(0, token.param, 255);
        if (word == "red")
            m_red = value;
        else if (word == "green")
            m_green = value;
        else if (word == "blue")
            m_blue = value;
        else
            return;
        m_colorGiven = true;
        return;
    }
    if (destination == Destination::Picture) {
        const int value = qBound(0, token.param, 1 << 20);
        if (word == "pngblip")
            m_picture.kind = PictureData::Kind::Png;
        else if (word == "jpegblip")
            m_picture.kind = PictureData::Kind::Jpeg;
        else if (word == "picw")
            m_picture.widthPixels = value;
        else if (word == "pich")
            m_picture.heightPixels = value;
        else if (word == "picwgoal")
            m_picture.goalWidth = value;
        else if (word == "pichgoal")
            m_picture.goalHeight = value;
        else if (word == "picscalex")
            m_picture.scaleX = qBound(1, token.param, 1000);
        else if (word == "picscaley")
            m_picture.scaleY = qBound(1, token.param, 1000);
        return;
    }
    if (tableDestinationWord(word, token.hasParam, token.param))
        return;
    if (destination != Destination::Body)
        return;

    if (word == "ansicpg") {
        if (token.param > 0)
            m_ansiCodePage = token.param;
        return;
    }
    if (word == "mac") {
        m_ansiCodePage = 10000;
        return;
    }
    if (word == "pc") {
        m_ansiCodePage = 437;
        return;
    }
    if (word == "pca") {
        m_ansiCodePage = 850;
        return;
    }
    if (word == "deff") {
        m_defaultFont = token.param;
        return;
    }
    if (characterWord(word, token.hasParam, token.param))
        return;
    paragraphWord(word, token.hasParam, token.param);
}

bool Parser::destinationWord(const QByteArray &word)
{
    static const QHash<QByteArray, Destination> words = {
        {"fonttbl", Destination::FontTable},
        {"colortbl", Destination::ColorTable},
        {"pict", Destination::Picture},
        {"listtable", Destination::ListTable},
        {"list", Destination::List},
        {"listlevel", Destination::ListLevel},
        {"leveltext", Destination::LevelText},
        {"listoverridetable", Destination::ListOverrideTable},
        {"listoverride", Destination::ListOverride},
        {"pn", Destination::OldList},
        {"pntxtb", Destination::OldListTextBefore},
        {"pntxta", Destination::OldListTextAfter},
        {"fldinst", Destination::FieldInstruction},
        // Rendered list numbers: the reader numbers lists itself.
        {"listtext", Destination::Skip},
        {"pntext", Destination::Skip},
        // Alternative picture for readers without \shppict.
        {"nonshppict", Destination::Skip},
        {"stylesheet", Destination::Skip},
        {"info", Destination::Skip},
        {"header", Destination::Skip},
        {"headerl", Destination::Skip},
        {"headerr", Destination::Skip},
        {"headerf", Destination::Skip},
        {"footer", Destination::Skip},
        {"footerl", Destination::Skip},
        {"footerr", Destination::Skip},
        {"footerf", Destination::Skip},
        {"footnote", Destination::Skip},
        {"annotation", Destination::Skip},
        {"object", Destination::Skip},
        {"shp", Destination::Skip},
        {"filetbl", Destination::Skip},
        {"revtbl", Destination::Skip},
        {"levelnumbers", Destination::Skip},
        {"listname", Destination::Skip},
        {"lfolevel", Destination::Skip},
        {"xe", Destination::Skip},
        {"tc", Destination::Skip},
        {"txe", Destination::Skip},
        {"rxe", Destination::Skip},
    };
    GroupState &current = state();
    if (word == "shppict" || word == "fldrslt" || word == "field") {
        // Transparent groups: their content is the document's own.
        if (word == "fldrslt" && current.destination == Destination::Body)
            current.chars.href = m_fieldHref;
        if (word == "field")
            m_fieldHref = -1;
        return true;
    }
    const auto found = words.constFind(word);
    if (found == words.constEnd())
        return false;
    current.destination = found.value();
    current.startsDestination = true;
    m_destinationText.clear();
    switch (found.value()) {
    case Destination::FontTable:
        m_fontEntry = FontInfo();
        break;
    case Destination::Picture:
        m_picture = PictureData();
        break;
    case Destination::List:
        m_listLevels.clear();
        m_listId = 0;
        break;
    case Destination::ListLevel:
        m_listLevels.append(ListLevel());
        current.startsDestination = false;
        break;
    case Destination::ListOverride:
        m_overrideList = 0;
        m_overrideNumber = 0;
        break;
    case Destination::OldList:
        m_oldList = OldList();
        break;
    default:
        break;
    }
    return true;
}

// Words that only mean something inside the list and override tables.
bool Parser::tableDestinationWord(const QByteArray &word, bool hasParam, int param)
{
    const Destination destination = state().destination;
    if (destination == Destination::List || destination == Destination::ListLevel) {
        if (word == "listid")
            m_listId = param;
        else if (word == "levelnfc" && !m_listLevels.isEmpty())
            m_listLevels.last().style = styleFromNfc(param);
        return true;
    }
    if (destination == Destination::ListOverride) {
        if (word == "listid")
            m_overrideList = param;
        else if (word == "ls")
            m_overrideNumber = param;
        return true;
    }
    if (destination == Destination::OldList) {
        if (word == "pnlvlblt")
            m_oldList.style = QTextListFormat::ListDisc;
        else if (word == "pndec")
            m_oldList.style = QTextListFormat::ListDecimal;
        else if (word == "pnucltr")
            m_oldList.style = QTextListFormat::ListUpperAlpha;
        else if (word == "pnlcltr")
            m_oldList.style = QTextListFormat::ListLowerAlpha;
        else if (word == "pnucrm")
            m_oldList.style = QTextListFormat::ListUpperRoman;
        else if (word == "pnlcrm")
            m_oldList.style = QTextListFormat::ListLowerRoman;
        else if (word == "pnlvl" && hasParam)
            m_oldList.level = qBound(1, param, 9);
        return true;
    }
    return destination == Destination::OldListTextBefore
           || destination == Destination::OldListTextAfter;
}

bool Parser::characterWord(const QByteArray &word, bool hasParam, int param)
{
    CharState &chars = state().chars;
    const bool on = !hasParam || param != 0;
    if (word == "plain") {
        const int href = chars.href;
        chars = CharState();
        chars.href = href;
    } else if (word == "f") {
        chars.font = param;
    } else if (word == "fs") {
        chars.halfPoints = hasParam ? qBound(2, param, 3276) : 24;
    } else if (word == "b") {
        chars.bold = on;
    } else if (word == "i") {
        chars.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash"
               || word == "uldashd" || word == "uldashdd" || word == "ulth" || word == "ulw"
               || word == "ulwave") {
        chars.underline = on;
    } else if (word == "ulnone") {
        chars.underline = false;
    } else if (word == "strike" || word == "striked") {
        chars.strike = on;
    } else if (word == "v") {
        chars.hidden = on;
    } else if (word == "super") {
        chars.vertical = 1;
    } else if (word == "sub") {
        chars.vertical = -1;
    } else if (word == "nosupersub") {
        chars.vertical = 0;
    } else if (word == "cf") {
        chars.foreground = qMax(0, param);
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
        chars.highlight = qMax(0, param);
    } else {
        return false;
    }
    return true;
}

bool Parser::paragraphWord(const QByteArray &word, bool hasParam, int param)
{
    ParaState &para = state().para;
    const int twips = qBound(-RtfUnits::MaxTwips, param, RtfUnits::MaxTwips);
    if (word == "par" || word == "sect") {
        endParagraph();
    } else if (word == "pard") {
        para = ParaState();
    } else if (word == "ql") {
        para.alignment = Qt::AlignLeft;
    } else if (word == "qr") {
        para.alignment = Qt::AlignRight;
    } else if (word == "qc") {
        para.alignment = Qt::AlignHCenter;
    } else if (word == "qj" || word == "qd") {
        para.alignment = Qt::AlignJustify;
    } else if (word == "fi") {
        para.firstIndent = twips;
    } else if (word == "li" || word == "lin") {
        para.leftIndent = twips;
    } else if (word == "ri" || word == "rin") {
        para.rightIndent = twips;
    } else if (word == "sb") {
        para.spaceBefore = qMax(0, twips);
    } else if (word == "sa") {
        para.spaceAfter = qMax(0, twips);
    } else if (word == "sl") {
        para.lineSpacing = twips;
    } else if (word == "slmult") {
        para.lineMultiple = hasParam && param != 0;
    } else if (word == "pagebb") {
        para.pageBreakBefore = !hasParam || param != 0;
    } else if (word == "tqr") {
        para.nextTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        para.nextTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        // Decimal tabs are kept as right tabs: close enough for whole numbers.
        para.nextTabType = QTextOption::RightTab;
    } else if (word == "tx" || word == "tb") {
        if (para.tabs.size() < 64 && twips >= 0)
            para.tabs.append(QTextOption::Tab(RtfUnits::pixelsFromTwips(twips), para.nextTabType));
        para.nextTabType = QTextOption::LeftTab;
    } else if (word == "ls") {
        para.listOverride = qMax(0, param);
    } else if (word == "ilvl") {
        para.listLevel = qBound(0, param, 8);
    } else if (word == "page") {
        pageBreak();
    } else if (word == "line") {
        appendText(QString(QChar::LineSeparator));
    } else if (word == "tab") {
        appendText(QStringLiteral("\t"));
    } else if (word == "cell" || word == "nestcell") {
        flushRun();
        m_pendingCellTab = true;
    } else if (word == "row" || word == "nestrow") {
        m_pendingCellTab = false;
        endParagraph();
    } else if (word == "emdash") {
        appendText(QString(QChar(0x2014)));
    } else if (word == "endash") {
        appendText(QString(QChar(0x2013)));
    } else if (word == "bullet") {
        appendText(QString(QChar(0x2022)));
    } else if (word == "lquote") {
        appendText(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        appendText(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        appendText(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        appendText(QString(QChar(0x201D)));
    } else if (word == "emspace") {
        appendText(QString(QChar(0x2003)));
    } else if (word == "enspace") {
        appendText(QString(QChar(0x2002)));
    } else {
        return false;
    }
    return true;
}

void Parser::controlSymbol(const RtfTokenizer::Token &token)
{
    if (state().destination == Destination::Skip)
        return;
    const char symbol = token.word.at(0);
    if (symbol == '\'') {
        if (m_skipCount > 0) {
            --m_skipCount;
            return;
        }
        hexByte(token.text);
        return;
    }
    if (symbol == '*') {
        m_ignorableNext = true;
        return;
    }
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textBytes(QByteArray(1, symbol));
        break;
    case '~':
        flushBytes();
        appendText(QString(QChar(0x00A0)));
        break;
    case '-':
        flushBytes();
        appendText(QString(QChar(0x00AD)));
        break;
    case '_':
        flushBytes();
        appendText(QString(QChar(0x2011)));
        break;
    case '\r':
    case '\n':
        flushBytes();
        if (state().destination == Destination::Body)
            endParagraph();
        break;
    case '\t':
        flushBytes();
        appendText(QStringLiteral("\t"));
        break;
    default:
        break;
    }
}

void Parser::textBytes(const QByteArray &bytes)
{
    const Destination destination = state().destination;
    if (destination == Destination::Skip || bytes.isEmpty())
        return;
    QByteArray text = bytes;
    if (m_skipCount > 0) {
        const int dropped = int(qMin<qsizetype>(m_skipCount, text.size()));
        text.remove(0, dropped);
        m_skipCount -= dropped;
    }
    if (text.isEmpty())
        return;
    if (destination == Destination::Picture) {
        for (const char c : std::as_const(text)) {
            const int value = hexValue(c);
            if (value < 0)
                continue;
            if (m_picture.pendingNibble < 0) {
                m_picture.pendingNibble = value;
            } else {
                m_picture.bytes.append(char(m_picture.pendingNibble << 4 | value));
                m_picture.pendingNibble = -1;
            }
        }
        return;
    }
    const int codePage = currentCodePage();
    if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
        flushBytes();
    m_bytesCodePage = codePage;
    m_bytes.append(text);
}

void Parser::hexByte(const QByteArray &digits)
{
    if (digits.size() != 2)
        return;
    const int high = hexValue(digits.at(0));
    const int low = hexValue(digits.at(1));
    if (high < 0 || low < 0)
        return;
    textBytes(QByteArray(1, char(high << 4 | low)));
}

void Parser::unicodeChar(int value)
{
    flushBytes();
    const char16_t unit = char16_t(value < 0 ? value + 65536 : value);
    appendText(QString(QChar(unit)));
    m_skipCount = state().unicodeSkip;
}

int Parser::currentCodePage()
{
    const Destination destination = state().destination;
    if (destination == Destination::FontTable && m_fontEntry.codePage > 0)
        return m_fontEntry.codePage;
    if (destination == Destination::Body) {
        const int font = state().chars.font < 0 ? m_defaultFont : state().chars.font;
        const auto found = m_fonts.constFind(font);
        if (found != m_fonts.constEnd() && found->codePage > 0)
            return found->codePage;
    }
    return m_ansiCodePage;
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QByteArray bytes = m_bytes;
    m_bytes.clear();
    appendText(m_codePages.decode(bytes, m_bytesCodePage));
}

void Parser::appendText(const QString &text)
{
    switch (state().destination) {
    case Destination::Body:
        appendBodyText(text);
        break;
    case Destination::FontTable: {
        qsizetype start = 0;
        for (;;) {
            const qsizetype semicolon = text.indexOf(u';', start);
            if (semicolon < 0) {
                m_destinationText.append(QStringView(text).mid(start));
                break;
            }
            m_destinationText.append(QStringView(text).mid(start, semicolon - start));
            commitFont();
            start = semicolon + 1;
        }
        break;
    }
    case Destination::ColorTable:
        for (const QChar c : text) {
            if (c != u';')
                continue;
            m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorGiven = false;
        }
        break;
    case Destination::LevelText:
    case Destination::OldListTextBefore:
    case Destination::OldListTextAfter:
    case Destination::FieldInstruction:
        if (m_destinationText.size() < 4096)
            m_destinationText.append(text);
        break;
    default:
        break;
    }
}

void Parser::commitFont()
{
    const QString name = m_destinationText.trimmed();
    m_destinationText.clear();
    if (name.isEmpty())
        return;
    m_fontEntry.name = name;
    m_fonts.insert(m_fontNumber, m_fontEntry);
    m_fontEntry = FontInfo();
}

void Parser::appendBodyText(const QString &text)
{
    const CharState &chars = state().chars;
    if (chars.hidden)
        return;
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // Control characters other than the tab have no place in a text
        // document; the paragraph separator would split blocks behind our back.
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ParagraphSeparator
            || c == QChar(0xFFFF) || c == QChar(0xFFFE))
            continue;
        clean.append(c);
    }
    if (clean.isEmpty())
        return;
    if (chars != m_runChars)
        flushRun();
    if (m_run.isEmpty())
        m_runChars = chars;
    if (m_pendingCellTab) {
        m_pendingCellTab = false;
        m_run.append(u'\t');
    }
    m_run.append(clean);
}

void Parser::flushRun()
{
    if (m_run.isEmpty())
        return;
    ensureBlock();
    m_cursor.insertText(m_run, charFormat(m_runChars));
    m_run.clear();
    m_blockHasContent = true;
}

void Parser::ensureBlock()
{
    if (!m_blockPending)
        return;
    m_blockPending = false;
    m_cursor.insertBlock(QTextBlockFormat(), m_cursor.charFormat());
    m_blockHasContent = false;
    if (m_breakBeforeNext) {
        m_breakBeforeNext = false;
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_cursor.mergeBlockFormat(format);
    }
}

void Parser::endParagraph()
{
    flushRun();
    ensureBlock();
    applyParagraph();
    m_pendingCellTab = false;
    m_blockPending = true;
}

void Parser::pageBreak()
{
    flushRun();
    if (m_blockPending) {
        m_breakBeforeNext = true;
        return;
    }
    if (m_blockHasContent) {
        endParagraph();
        m_breakBeforeNext = true;
        return;
    }
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.mergeBlockFormat(format);
}

void Parser::applyParagraph()
{
    if (m_blockPending)
        return;
    const ParaState &para = state().para;
    QTextBlockFormat format = blockFormat(para);
    if (m_cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(format);
    CharState chars = state().chars;
    chars.href = -1;
    m_cursor.setBlockCharFormat(charFormat(chars));
    attachToList();
    if (const QTextList *list = m_cursor.currentList()) {
        // A list places its items by its own indent, and RTF's left indent
        // already holds that indent; the first-line indent is the marker's
        // hanging part, which the list draws itself.
        QTextBlockFormat listed = m_cursor.blockFormat();
        const double indent = list->format().indent() * m_document->indentWidth();
        listed.setLeftMargin(qMax(0.0, listed.leftMargin() - indent));
        listed.setTextIndent(0);
        m_cursor.setBlockFormat(listed);
    }
}

void Parser::attachToList()
{
    const ParaState &para = state().para;
    QTextBlock block = m_cursor.block();
    if (para.listOverride > 0) {
        m_previousOldTextList = nullptr;
        const qint64 key = qint64(para.listOverride) << 8 | para.listLevel;
        QTextList *list = m_lists.value(key);
        if (list) {
            list->add(block);
            return;
        }
        QTextListFormat format;
        format.setIndent(para.listLevel + 1);
        const QList<ListLevel> levels =
            m_listDefinitions.value(m_overrides.value(para.listOverride, -1));
        if (para.listLevel < levels.size()) {
            const ListLevel &level = levels.at(para.listLevel);
            // Level text: a length, then the number's text with placeholders
            // (codes below 9) for the levels' numbers, then ";".
            const int length = level.levelText.isEmpty() ? 0 : level.levelText.at(0).unicode();
            const QString text = level.levelText.mid(1, length);
            format.setStyle(isBullet(level.style) ? bulletStyle(text) : level.style);
            if (!isBullet(level.style)) {
                qsizetype first = -1, last = -1;
                for (qsizetype i = 0; i < text.size(); ++i) {
                    if (text.at(i).unicode() < 9) {
                        if (first < 0)
                            first = i;
                        last = i;
                    }
                }
                if (first >= 0) {
                    format.setNumberPrefix(text.left(first));
                    format.setNumberSuffix(text.mid(last + 1));
                }
            }
        } else {
            format.setStyle(QTextListFormat::ListDisc);
        }
        m_lists.insert(key, m_cursor.createList(format));
        return;
    }
    if (para.oldList.active) {
        if (m_previousOldTextList && para.oldList == m_previousOldList) {
            m_previousOldTextList->add(block);
            return;
        }
        QTextListFormat format;
        format.setStyle(para.oldList.style);
        format.setIndent(para.oldList.level);
        if (!isBullet(para.oldList.style)) {
            format.setNumberPrefix(para.oldList.before);
            format.setNumberSuffix(para.oldList.after);
        }
        m_previousOldTextList = m_cursor.createList(format);
        m_previousOldList = para.oldList;
        return;
    }
    m_previousOldTextList = nullptr;
}

void Parser::insertPicture()
{
    QByteArray bytes = m_picture.bytes;
    const char *suffix = nullptr;
    if (bytes.startsWith("\x89PNG"))
        suffix = "png";
    else if (bytes.startsWith("\xFF\xD8"))
        suffix = "jpg";
    if (!suffix)
        return; // metafiles and device-dependent bitmaps are not kept
    flushRun();
    ensureBlock();
    const QString name = QStringLiteral("rtfimage%1.%2").arg(++m_pictureCount).arg(QLatin1String(suffix));
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), bytes);

    QTextImageFormat format;
    format.setName(name);
    double width = m_picture.goalWidth * m_picture.scaleX / 100.0 / RtfUnits::TwipsPerPixel;
    double height = m_picture.goalHeight * m_picture.scaleY / 100.0 / RtfUnits::TwipsPerPixel;
    if (width <= 0 || height <= 0) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        width = size.width() > 0 ? size.width() : m_picture.widthPixels;
        height = size.height() > 0 ? size.height() : m_picture.heightPixels;
    }
    if (width > 0 && height > 0) {
        format.setWidth(qMin(width, 10000.0));
        format.setHeight(qMin(height, 10000.0));
    }
    m_cursor.insertImage(format);
    m_blockHasContent = true;
}

QTextCharFormat Parser::charFormat(const CharState &chars) const
{
    QTextCharFormat format;
    const int font = chars.font < 0 ? m_defaultFont : chars.font;
    const auto found = m_fonts.constFind(font);
    if (found != m_fonts.constEnd())
        format.setFontFamilies({found->name});
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (chars.vertical > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.vertical < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chars.foreground > 0 && chars.foreground < m_colors.size()
        && m_colors.at(chars.foreground).isValid())
        format.setForeground(m_colors.at(chars.foreground));
    if (chars.highlight > 0 && chars.highlight < m_colors.size()
        && m_colors.at(chars.highlight).isValid())
        format.setBackground(m_colors.at(chars.highlight));
    if (chars.href >= 0 && chars.href < m_hrefs.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_hrefs.at(chars.href));
    }
    return format;
}

QTextBlockFormat Parser::blockFormat(const ParaState &para) const
{
    QTextBlockFormat format;
    if (para.alignment != Qt::AlignLeft)
        format.setAlignment(para.alignment);
    format.setLeftMargin(RtfUnits::pixelsFromTwips(para.leftIndent));
    format.setRightMargin(RtfUnits::pixelsFromTwips(para.rightIndent));
    format.setTextIndent(RtfUnits::pixelsFromTwips(para.firstIndent));
    format.setTopMargin(RtfUnits::pixelsFromTwips(para.spaceBefore));
    format.setBottomMargin(RtfUnits::pixelsFromTwips(para.spaceAfter));
    if (para.lineSpacing != 0) {
        if (para.lineMultiple && para.lineSpacing > 0)
            format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            format.setLineHeight(RtfUnits::pixelsFromTwips(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(RtfUnits::pixelsFromTwips(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (!para.tabs.isEmpty())
        format.setTabPositions(para.tabs);
    if (para.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

} // namespace

bool RtfReader::isRtf(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\t' || data.at(i) == '\r'
                               || data.at(i) == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool RtfReader::read(const QByteArray &data, QTextDocument *document)
{
    Q_ASSERT(document);
    // Reading replaces the content, so it is no step to undo.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    bool wellFormed = false;
    {
        Parser parser(data, document);
        QTextCursor edit(document);
        edit.beginEditBlock();
        wellFormed = parser.run();
        edit.endEditBlock();
    }
    document->setUndoRedoEnabled(undo);
    return wellFormed;
}
