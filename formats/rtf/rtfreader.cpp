#include "formats/rtf/rtfreader.h"

#include "formats/rtf/rtfcodepage.h"
#include "formats/rtf/rtfdocumentbuilder.h"
#include "formats/rtf/rtfkept.h"
#include "formats/rtf/rtfstate.h"
#include "formats/rtf/rtftokenizer.h"
#include "formats/rtf/rtfunits.h"
#include "foundation/texts.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

using namespace Rtf;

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
    NestedRow,          // skipped, but its end ends a nested table's row
    PageGroup,          // a header or footer: skipped, kept as read
    Footnote,           // skipped, kept as read in its place
};

// Groups whose content is not read as they go.
bool isSkipped(Destination destination)
{
    return destination == Destination::Skip || destination == Destination::NestedRow
        || destination == Destination::PageGroup || destination == Destination::Footnote;
}

struct GroupState
{
    Destination destination = Destination::Body;
    bool startsDestination = false;
    qsizetype start = 0;    // of its "{" in the input
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
};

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

// The first argument of a field instruction: quoted with backslash escapes
// for quotes and backslashes, or else everything up to the first blank.
QString fieldArgument(QStringView text)
{
    if (!text.startsWith(u'"')) {
        const qsizetype blank = text.indexOf(u' ');
        return (blank < 0 ? text : text.left(blank)).toString();
    }
    QString argument;
    for (qsizetype i = 1; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == u'"')
            break;
        if (c == u'\\' && i + 1 < text.size())
            c = text.at(++i);
        argument.append(c);
    }
    return argument;
}

class Parser
{
public:
    Parser(const QByteArray &data, QTextDocument *document);
    bool run();

private:
    GroupState &state() { return m_stack.last(); }
    void openGroup(qsizetype start);
    void closeGroup();
    void finishDestination(const GroupState &closed);

    void controlWord(const RtfTokenizer::Token &token);
    bool destinationWord(const QByteArray &word);
    bool characterWord(const QByteArray &word, bool hasParam, int param);
    bool paragraphWord(const QByteArray &word, bool hasParam, int param);
    bool tableDestinationWord(const QByteArray &word, bool hasParam, int param);
    bool tableWord(const QByteArray &word, bool hasParam, int param);
    bool pageWord(const QByteArray &word, int param);
    void controlSymbol(const RtfTokenizer::Token &token);
    void textBytes(const QByteArray &bytes);
    void hexByte(const QByteArray &digits);
    void unicodeChar(int value);

    int currentCodePage();
    void flushBytes();
    void appendText(const QString &text);
    void commitFont();
    void endParagraph();
    void finish();

    RtfTokenizer m_tokenizer;
    RtfCodePage m_codePages;
    Tables m_tables;
    DocumentBuilder m_builder;

    QList<GroupState> m_stack;
    int m_overflowDepth = 0;
    bool m_damaged = false;
    bool m_ignorableNext = false;
    int m_skipCount = 0;            // fallback characters still to drop after \uN

    int m_ansiCodePage = RtfCodePage::Ansi;
    int m_fontNumber = 0;
    FontInfo m_fontEntry;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;
    int m_fieldHref = -1;

    QList<ListLevel> m_listLevels;
    int m_listId = 0;
    int m_overrideList = 0;
    int m_overrideNumber = 0;
    OldList m_oldList;
    PictureData m_picture;

    RowDefinition m_row;            // in force since the last \trowd
    CellDefinition m_cell;          // the cell its next \cellx ends
    Border *m_border = nullptr;     // the border that \brdr… words describe

    // Pending 8-bit text and its code page, decoded as one piece so that
    // double-byte characters split over \'hh escapes stay whole.
    QByteArray m_bytes;
    int m_bytesCodePage = RtfCodePage::Ansi;
    QString m_destinationText;
    QByteArray m_pageGroups;        // headers and footers as read

    // The paragraph the text since the last paragraph end went into: one
    // not ended by \par keeps it, whatever groups closed since.
    bool m_textSinceParagraph = false;
    ParaState m_textPara;
    CharState m_textChars;
};

Parser::Parser(const QByteArray &data, QTextDocument *document)
    : m_tokenizer(data)
    , m_builder(document, m_tables)
{
    m_stack.append(GroupState());
}

void Parser::endParagraph()
{
    m_textSinceParagraph = false;
    m_builder.endParagraph(state().para, state().chars);
}

void Parser::finish()
{
    flushBytes();
    if (m_textSinceParagraph)
        m_builder.finish(m_textPara, m_textChars, m_row);
    else
        m_builder.finish(state().para, state().chars, m_row);
    m_builder.keepPageGroups(m_pageGroups);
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
            finish();
            return sawHeader && !m_damaged;
        case RtfTokenizer::Type::GroupOpen:
            flushBytes();
            m_skipCount = 0;
            openGroup(m_tokenizer.position() - 1);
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
                finish();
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

void Parser::openGroup(qsizetype start)
{
    if (m_stack.size() >= RtfReader::MaxDepth) {
        ++m_overflowDepth;
        return;
    }
    GroupState inner = state();
    inner.startsDestination = false;
    inner.start = start;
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
            m_builder.insertPicture(m_picture, m_tokenizer.since(closed.start), state().chars, state().para.tableDepth > 0);
        break;
    case Destination::PageGroup:
        m_pageGroups += m_tokenizer.since(closed.start);
        break;
    case Destination::Footnote:
        if (state().destination == Destination::Body)
            m_builder.insertKept(RtfKept::Kind::Footnote, m_tokenizer.since(closed.start), state().chars,
                                 state().para.tableDepth > 0);
        break;
    case Destination::List:
        m_tables.listDefinitions.insert(m_listId, m_listLevels);
        break;
    case Destination::LevelText:
        if (!m_listLevels.isEmpty())
            m_listLevels.last().levelText = m_destinationText;
        break;
    case Destination::ListOverride:
        if (m_overrideNumber > 0)
            m_tables.overrides.insert(m_overrideNumber, m_overrideList);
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
    case Destination::NestedRow:
        endParagraph();
        break;
    case Destination::FieldInstruction: {
        const QString instruction = m_destinationText.trimmed();
        m_fieldHref = -1;
        if (instruction.startsWith(u"HYPERLINK", Qt::CaseInsensitive)) {
            const QString target = fieldArgument(QStringView(instruction).mid(9).trimmed());
            if (!target.isEmpty()) {
                m_tables.hrefs.append(target);
                m_fieldHref = int(m_tables.hrefs.size() - 1);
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
    if (isSkipped(state().destination))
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
            // A Mac document's fonts name the ANSI set and mean the Mac's.
            m_fontEntry.codePage = token.param == 0 && RtfCodePage::isMac(m_ansiCodePage)
                                       ? 0
                                       : RtfCodePage::fromCharset(token.param);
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
        // The picture's kind is read from its bytes, which cannot lie.
        if (word == "picw")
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
        m_tables.defaultFont = token.param;
        return;
    }
    if (word == "chftn") {
        m_builder.insertKept(RtfKept::Kind::FootnoteMark, QByteArrayLiteral("\\chftn "), state().chars,
                             state().para.tableDepth > 0);
        return;
    }
    if (characterWord(word, token.hasParam, token.param))
        return;
    if (paragraphWord(word, token.hasParam, token.param))
        return;
    if (tableWord(word, token.hasParam, token.param))
        return;
    pageWord(word, token.param);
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
        // Nested tables are read as tab-separated text in their cell; the
        // flat copy for readers without nested tables would repeat it.
        {"nesttableprops", Destination::NestedRow},
        {"nonesttables", Destination::Skip},
        // Rendered list numbers: the reader numbers lists itself.
        {"listtext", Destination::Skip},
        {"pntext", Destination::Skip},
        // Alternative picture for readers without \shppict.
        {"nonshppict", Destination::Skip},
        {"stylesheet", Destination::Skip},
        {"info", Destination::Skip},
        // Headers, footers and footnotes are not shown but kept as read.
        {"header", Destination::PageGroup},
        {"headerl", Destination::PageGroup},
        {"headerr", Destination::PageGroup},
        {"headerf", Destination::PageGroup},
        {"footer", Destination::PageGroup},
        {"footerl", Destination::PageGroup},
        {"footerr", Destination::PageGroup},
        {"footerf", Destination::PageGroup},
        {"footnote", Destination::Footnote},
        // Groups of newer writers that are no text, also where a writer
        // leaves out their "\\*".
        {"generator", Destination::Skip},
        {"themedata", Destination::Skip},
        {"colorschememapping", Destination::Skip},
        {"latentstyles", Destination::Skip},
        {"datastore", Destination::Skip},
        {"xmlnstbl", Destination::Skip},
        {"rsidtbl", Destination::Skip},
        {"mmathPr", Destination::Skip},
        {"pgdsctbl", Destination::Skip},
        {"userprops", Destination::Skip},
        {"docvar", Destination::Skip},
        {"fchars", Destination::Skip},
        {"lchars", Destination::Skip},
        {"bkmkstart", Destination::Skip},
        {"bkmkend", Destination::Skip},
        {"passwordhash", Destination::Skip},
        {"wgrffmtfilter", Destination::Skip},
        {"ftnsep", Destination::Skip},
        {"ftnsepc", Destination::Skip},
        {"ftncn", Destination::Skip},
        {"aftnsep", Destination::Skip},
        {"aftnsepc", Destination::Skip},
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
    } else if (word == "up") {
        // Raised or lowered by half points: as close as a text document gets.
        chars.vertical = hasParam && param == 0 ? 0 : 1;
    } else if (word == "dn") {
        chars.vertical = hasParam && param == 0 ? 0 : -1;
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
        m_builder.pageBreak(para, state().chars);
    } else if (word == "line") {
        appendText(QString(QChar::LineSeparator));
    } else if (word == "tab") {
        appendText(QStringLiteral("\t"));
    } else if (word == "intbl") {
        para.tableDepth = qMax(1, para.tableDepth);
    } else if (word == "itap") {
        para.tableDepth = qBound(0, param, 64);
    } else if (word == "cell" && para.tableDepth < 2) {
        para.tableDepth = 1;
        m_builder.endCell(para, state().chars);
    } else if (word == "row" && para.tableDepth < 2) {
        m_builder.endRow(m_row);
    } else if (word == "nestcell" || word == "cell") {
        appendText(QStringLiteral("\t"));
    } else if (word == "nestrow" || word == "row") {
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

// Row and cell definitions of \trowd … \cellx and the borders in them.
bool Parser::tableWord(const QByteArray &word, bool hasParam, int param)
{
    enum Word {
        Trowd, Trgaph, Trleft, Trql, Trqc, Trqr, Trhdr, Cellx,
        CellBorderTop, CellBorderLeft, CellBorderBottom, CellBorderRight, OtherBorder,
        BorderSolid, BorderDouble, BorderDotted, BorderDashed, BorderNone, BorderWidth, BorderColor,
        Clcbpat, Clvertalt, Clvertalc, Clvertalb, Clmgf, Clmrg, Clvmgf, Clvmrg,
    };
    static const QHash<QByteArray, Word> words = {
        {"trowd", Trowd}, {"trgaph", Trgaph}, {"trleft", Trleft}, {"trql", Trql},
        {"trqc", Trqc}, {"trqr", Trqr}, {"trhdr", Trhdr}, {"cellx", Cellx},
        {"clbrdrt", CellBorderTop}, {"clbrdrl", CellBorderLeft},
        {"clbrdrb", CellBorderBottom}, {"clbrdrr", CellBorderRight},
        // Row and paragraph borders are not kept; their \brdr… words must
        // not land on a cell's border.
        {"trbrdrt", OtherBorder}, {"trbrdrl", OtherBorder}, {"trbrdrb", OtherBorder},
        {"trbrdrr", OtherBorder}, {"trbrdrh", OtherBorder}, {"trbrdrv", OtherBorder},
        {"brdrt", OtherBorder}, {"brdrl", OtherBorder}, {"brdrb", OtherBorder},
        {"brdrr", OtherBorder}, {"box", OtherBorder}, {"brdrbtw", OtherBorder},
        {"brdrs", BorderSolid}, {"brdrth", BorderSolid}, {"brdrsh", BorderSolid},
        {"brdrhair", BorderSolid}, {"brdrdb", BorderDouble}, {"brdrtriple", BorderDouble},
        {"brdrdot", BorderDotted}, {"brdrdash", BorderDashed}, {"brdrdashsm", BorderDashed},
        {"brdrdashd", BorderDashed}, {"brdrdashdd", BorderDashed},
        {"brdrnone", BorderNone}, {"brdrnil", BorderNone}, {"brdrtbl", BorderNone},
        {"brdrw", BorderWidth}, {"brdrcf", BorderColor},
        {"clcbpat", Clcbpat}, {"clvertalt", Clvertalt}, {"clvertalc", Clvertalc},
        {"clvertalb", Clvertalb}, {"clmgf", Clmgf}, {"clmrg", Clmrg},
        {"clvmgf", Clvmgf}, {"clvmrg", Clvmrg},
    };
    const auto found = words.constFind(word);
    if (found == words.constEnd())
        return false;
    const int twips = qBound(-RtfUnits::MaxTwips, param, RtfUnits::MaxTwips);
    CellDefinition &cell = m_cell;
    switch (found.value()) {
    case Trowd:
        m_row = RowDefinition();
        m_cell = CellDefinition();
        m_border = nullptr;
        break;
    case Trgaph: m_row.gap = qMax(0, twips); break;
    case Trleft: m_row.left = twips; break;
    case Trql: m_row.alignment = Qt::AlignLeft; break;
    case Trqc: m_row.alignment = Qt::AlignHCenter; break;
    case Trqr: m_row.alignment = Qt::AlignRight; break;
    case Trhdr: m_row.header = !hasParam || param != 0; break;
    case Cellx:
        // Word's limit is 63 cells; far more is damage, not a table.
        if (m_row.cells.size() < 1000) {
            cell.right = twips;
            m_row.cells.append(cell);
        }
        m_cell = CellDefinition();
        m_border = nullptr;
        break;
    case CellBorderTop: m_border = &cell.borders[CellDefinition::Top]; break;
    case CellBorderLeft: m_border = &cell.borders[CellDefinition::Left]; break;
    case CellBorderBottom: m_border = &cell.borders[CellDefinition::Bottom]; break;
    case CellBorderRight: m_border = &cell.borders[CellDefinition::Right]; break;
    case OtherBorder: m_border = nullptr; break;
    case BorderSolid:
    case BorderDouble:
    case BorderDotted:
    case BorderDashed:
    case BorderNone:
        if (m_border) {
            const Border::Style styles[] = {Border::Solid, Border::Double, Border::Dotted,
                                            Border::Dashed, Border::None};
            m_border->style = styles[found.value() - BorderSolid];
        }
        break;
    case BorderWidth:
        if (m_border)
            m_border->width = qBound(0, param, 255);
        break;
    case BorderColor:
        if (m_border)
            m_border->color = qMax(0, param);
        break;
    case Clcbpat: cell.background = qMax(0, param); break;
    case Clvertalt: cell.vertical = Qt::AlignTop; break;
    case Clvertalc: cell.vertical = Qt::AlignVCenter; break;
    case Clvertalb: cell.vertical = Qt::AlignBottom; break;
    case Clmgf: cell.mergeFirst = true; break;
    case Clmrg: cell.merged = true; break;
    case Clvmgf: cell.vmergeFirst = true; break;
    case Clvmrg: cell.vmerged = true; break;
    }
    return true;
}

// Paper and margins of the document or, the same to us, of its section.
bool Parser::pageWord(const QByteArray &word, int param)
{
    PageSetup &page = m_tables.page;
    const struct { const char *document, *section; int *value; } words[] = {
        {"paperw", "pgwsxn", &page.paperWidth}, {"paperh", "pghsxn", &page.paperHeight},
        {"margl", "marglsxn", &page.marginLeft}, {"margr", "margrsxn", &page.marginRight},
        {"margt", "margtsxn", &page.marginTop}, {"margb", "margbsxn", &page.marginBottom},
    };
    for (const auto &w : words) {
        if (word == w.document || word == w.section) {
            *w.value = qBound(0, param, PageSetup::MaxTwips);
            m_tables.pageGiven = true;
            return true;
        }
    }
    return false;
}

void Parser::controlSymbol(const RtfTokenizer::Token &token)
{
    if (isSkipped(state().destination))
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
    if (isSkipped(destination) || bytes.isEmpty())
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
            const int value = HexDigitValue(uchar(c));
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
    const int high = HexDigitValue(uchar(digits.at(0)));
    const int low = HexDigitValue(uchar(digits.at(1)));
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
        const int font = state().chars.font < 0 ? m_tables.defaultFont : state().chars.font;
        const auto found = m_tables.fonts.constFind(font);
        if (found != m_tables.fonts.constEnd() && found->codePage > 0)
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
        m_builder.appendText(text, state().chars, state().para.tableDepth > 0);
        m_textSinceParagraph = true;
        m_textPara = state().para;
        m_textChars = state().chars;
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
            m_tables.colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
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
    m_tables.fonts.insert(m_fontNumber, m_fontEntry);
    m_fontEntry = FontInfo();
}

} // namespace

// Where "{\rtf" starts behind a byte-order mark and blanks; -1 when the
// data does not start like RTF.
static qsizetype headerOffset(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\t' || data.at(i) == '\r'
                               || data.at(i) == '\n'))
        ++i;
    return QByteArrayView(data).sliced(qMin(i, data.size())).startsWith("{\\rtf") ? i : -1;
}

bool RtfReader::isRtf(const QByteArray &data)
{
    return headerOffset(data) >= 0;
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
        const qsizetype header = headerOffset(data);
        Parser parser(header > 0 ? data.mid(header) : data, document);
        QTextCursor edit(document);
        edit.beginEditBlock();
        wellFormed = parser.run();
        edit.endEditBlock();
    }
    document->setUndoRedoEnabled(undo);
    return wellFormed;
}
