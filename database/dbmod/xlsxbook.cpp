#include "database/dbmod/xlsxbook.h"

#include "database/dbmod/xlsxtext.h"

#include "formats/zip/paralleldeflate.h"
#include "formats/zip/zipwriter.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const char *const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char *const MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const RelationNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The cell formats of the style part, in the order of XlsxBook::Style.
constexpr std::string_view StyleAttribute[] = {"", " s=\"1\"", " s=\"2\"", " s=\"3\"", " s=\"4\""};

std::string contentTypes()
{
    const std::string office = "application/vnd.openxmlformats-officedocument.";
    return std::string(XmlHead)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\""
        + office + "spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\""
        + office + "spreadsheetml.worksheet+xml\"/><Override PartName=\"/xl/styles.xml\" ContentType=\"" + office
        + "spreadsheetml.styles+xml\"/><Override PartName=\"/docProps/app.xml\" ContentType=\"" + office
        + "extended-properties+xml\"/><Override PartName=\"/docProps/core.xml\" "
          "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";
}

std::string packageRelations()
{
    const std::string types = "http://schemas.openxmlformats.org/";
    return std::string(XmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\""
        + types + "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                  "<Relationship Id=\"rId2\" Type=\""
        + types + "package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                  "<Relationship Id=\"rId3\" Type=\""
        + types + "officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
                  "</Relationships>";
}

std::string workbookRelations()
{
    const std::string types = std::string(RelationNamespace) + "/";
    return std::string(XmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\""
        + types + "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + types
        + "styles\" Target=\"styles.xml\"/></Relationships>";
}

std::string workbook(const std::string &escapedSheetName)
{
    return std::string(XmlHead) + "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationNamespace
        + "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" + escapedSheetName
        + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

std::string styles()
{
    const char *const font = "<sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/></font>";
    const char *const plain = "fillId=\"0\" borderId=\"0\" xfId=\"0\"";
    return std::string(XmlHead) + "<styleSheet xmlns=\"" + MainNamespace
        + "\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"mm-dd-yyyy\"/>"
          "<numFmt numFmtId=\"165\" formatCode=\"hh:mm:ss\"/></numFmts>"
          "<fonts count=\"2\"><font>"
        + font + "<font><b/>" + font
        + "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" "
        + plain + "/><xf numFmtId=\"0\" fontId=\"1\" " + plain + " applyFont=\"1\"/><xf numFmtId=\"0\" fontId=\"1\" "
        + plain + " applyFont=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
                  "<xf numFmtId=\"164\" fontId=\"0\" "
        + plain + " applyNumberFormat=\"1\"/><xf numFmtId=\"165\" fontId=\"0\" " + plain
        + " applyNumberFormat=\"1\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
}

std::string applicationProperties(const std::string &escapedSheetName)
{
    return std::string(XmlHead)
        + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
          "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
          "<Application>Velmora</Application><HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
          "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant>"
          "</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>"
        + escapedSheetName + "</vt:lpstr></vt:vector></TitlesOfParts></Properties>";
}

std::string coreProperties()
{
    const std::string now = QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-ddThh:mm:ssZ"_s).toStdString();
    return std::string(XmlHead)
        + "<cp:coreProperties "
          "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
          "<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
        + now + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now
        + "</dcterms:modified></cp:coreProperties>";
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The sheet's cells travel to the thread that writes their XML in a short
// form: a tag, then the tag's fields.
enum Tag : char { RawXml, Row, Number, Boolean, Text };


template <typename T>
T takeField(const char *&at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

std::string_view takeBytes(const char *&at)
{
    const auto size = takeField<quint32>(at);
    const std::string_view bytes(at, size);
    at += size;
    return bytes;
}

void appendColumnName(std::string &out, int column)
{
    char name[4];
    int length = 0;
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        name[length++] = char('A' + (rest - 1) % 26);
    while (length > 0)
        out += name[--length];
}

template <typename T>
void appendNumber(std::string &out, T value)
{
    char digits[32];
    // For a double the shortest text that reads back as the same value.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}

// Writes the XML of a run of whole rows in the short form.
void sheetXml(const std::string &cells, std::string &xml, std::atomic<int> &repairedTexts)
{
    using namespace std::string_view_literals;
    xml.reserve(cells.size() * 2);
    std::string row;
    // The columns' names, made once a piece.
    std::vector<std::string> names;
    const char *at = cells.data();
    const char *const end = at + cells.size();
    while (at < end) {
        const Tag tag = Tag(*at++);
        if (tag == RawXml) {
            xml += takeBytes(at);
            continue;
        }
        if (tag == Row) {
            if (!row.empty())
                xml += "</row>"sv;
            row.clear();
            appendNumber(row, takeField<qint32>(at) + 1);
            xml += "<row r=\""sv;
            xml += row;
            xml += "\">"sv;
            continue;
        }
        const auto column = takeField<qint32>(at);
        const auto style = tag == Boolean ? XlsxBook::Style::Cell : XlsxBook::Style(takeField<quint8>(at));
        if (size_t(column) >= names.size())
            names.resize(size_t(column) + 1);
        if (names[size_t(column)].empty())
            appendColumnName(names[size_t(column)], column);
        xml += "<c r=\""sv;
        xml += names[size_t(column)];
        xml += row;
        xml += '"';
        xml += StyleAttribute[int(style)];
        switch (tag) {
        case Number:
            xml += "><v>"sv;
            appendNumber(xml, takeField<double>(at));
            xml += "</v></c>"sv;
            break;
        case Boolean:
            xml += takeField<quint8>(at) ? " t=\"b\"><v>1</v></c>"sv : " t=\"b\"><v>0</v></c>"sv;
            break;
        default: {
            const std::string_view text = takeBytes(at);
            const bool preserve = !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
            xml += preserve ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"sv : " t=\"inlineStr\"><is><t>"sv;
            if (AppendXlsxCellText(xml, text))
                ++repairedTexts;
            xml += "</t></is></c>"sv;
        }
        }
    }
    if (!row.empty())
        xml += "</row>"sv;
}

// Cells in the short form handed on at a time, about a piece's worth of XML.
constexpr size_t CellsPerPiece = ParallelDeflate::PieceSize / 2;

} // namespace

XlsxBook::XlsxBook(const QString &fileName, const QString &shownName, const QString &sheetName)
    : m_zip(std::make_unique<ZipWriter>(fileName, shownName))
{
    const std::string escapedName = sheetName.toHtmlEscaped().toStdString();
    m_zip->add("[Content_Types].xml", contentTypes());
    m_zip->add("_rels/.rels", packageRelations());
    m_zip->add("docProps/app.xml", applicationProperties(escapedName));
    m_zip->add("docProps/core.xml", coreProperties());
    m_zip->add("xl/workbook.xml", workbook(escapedName));
    m_zip->add("xl/_rels/workbook.xml.rels", workbookRelations());
    m_zip->add("xl/styles.xml", styles());
    m_zip->begin("xl/worksheets/sheet1.xml");
    m_cells.resize(CellsPerPiece + 65536);
    putXml(std::string(XmlHead) + "<worksheet xmlns=\"" + MainNamespace + "\" xmlns:r=\"" + RelationNamespace
           + "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
             "<sheetFormatPr defaultRowHeight=\"12.75\"/>");
}

XlsxBook::~XlsxBook() = default;

void XlsxBook::setColumnWidth(int column, int width)
{
    // Stored with the cell margins of the default font, whose digits are 7 pixels wide.
    const double stored = std::floor((width * 7.0 + 5.0) / 7.0 * 256.0) / 256.0;
    std::string place;
    appendNumber(place, column + 1);
    m_columns += "<col min=\"" + place + "\" max=\"" + place + "\" width=\"";
    appendNumber(m_columns, stored);
    m_columns += "\" customWidth=\"1\"/>";
}

char *XlsxBook::room(size_t size)
{
    if (m_used + size > m_cells.size())
        m_cells.resize(std::max(2 * m_cells.size(), m_used + size));
    return m_cells.data() + m_used;
}

// The tag and fields of a cell written in one piece: cells come by the
// million, and every append of a string checks and copies.
template <typename... T>
void XlsxBook::putCell(char tag, T... values)
{
    constexpr size_t Size = 1 + (sizeof(T) + ...);
    char *at = room(Size);
    *at++ = tag;
    ((std::memcpy(at, &values, sizeof values), at += sizeof values), ...);
    m_used += Size;
}

void XlsxBook::putBytes(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    m_used += bytes.size();
}

void XlsxBook::putXml(const std::string &xml)
{
    putCell(RawXml, quint32(xml.size()));
    putBytes(xml);
}

void XlsxBook::beginSheetData()
{
    if (!m_columns.empty())
        putXml("<cols>" + m_columns + "</cols>");
    putXml("<sheetData>");
    m_inSheetData = true;
}

void XlsxBook::beginRow(int row)
{
    if (!m_inSheetData)
        beginSheetData();
    if (m_used >= CellsPerPiece)
        handOn();
    putCell(Row, qint32(row));
}

void XlsxBook::number(int column, double value, Style style)
{
    putCell(Number, qint32(column), quint8(style), value);
}

void XlsxBook::boolean(int column, bool value)
{
    putCell(Boolean, qint32(column), quint8(value));
}

bool XlsxBook::text(int column, QByteArrayView utf8, Style style)
{
    if (utf8.size() > MaxTextLength && XlsxCellTextLength(utf8) > size_t(MaxTextLength))
        return false;
    putCell(Text, qint32(column), quint8(style), quint32(utf8.size()));
    putBytes(std::string_view(utf8.data(), size_t(utf8.size())));
    return true;
}

// The XML of the rows so far is made, and deflated, on another thread; the
// buffer comes back for later rows, as fresh memory costs a page fault a page.
void XlsxBook::handOn()
{
    m_cells.resize(m_used);
    m_zip->write([this, cells = std::move(m_cells)](std::string &xml) mutable {
        sheetXml(cells, xml, m_repairedTexts);
        const std::lock_guard<std::mutex> hold(m_spareLock);
        m_spare.push_back(std::move(cells));
    });
    m_used = 0;
    {
        const std::lock_guard<std::mutex> hold(m_spareLock);
        m_cells = std::string();
        if (!m_spare.empty()) {
            m_cells = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    m_cells.resize(std::max(m_cells.capacity(), CellsPerPiece + 65536));
}

void XlsxBook::close()
{
    if (!m_inSheetData)
        beginSheetData();
    handOn();
    m_zip->write(std::string("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/></worksheet>"));
    m_zip->end();
    m_zip->finish();
}
