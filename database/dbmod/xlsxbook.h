#pragma once

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class ZipWriter;

// An Office Open XML workbook (.xlsx) of one sheet, written row by row
// straight into its file, so a million rows take no more memory than a few
// thousand; the XML of the rows is made and deflated on other threads. Every
// cell is in Arial 10. Raises VelmoraError when the file cannot be written.
class XlsxBook
{
public:
    enum class Style { Cell, Header, HeaderRight, Date, Time };

    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767;

    // shownName: the file as messages name it.
    XlsxBook(const QString &fileName, const QString &shownName, const QString &sheetName);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // width in characters; every column before the first row.
    void setColumnWidth(int column, int width);
    // Rows and columns count from 0, rows in order, cells of a row in order.
    void beginRow(int row);
    void number(int column, double value, Style style = Style::Cell);
    void boolean(int column, bool value);
    // utf8: the text, without a terminating zero. False, and nothing written,
    // when it is longer than a cell holds.
    bool text(int column, QByteArrayView utf8, Style style = Style::Cell);
    void close();
    // Texts that were not valid UTF-8, written with U+FFFD for each faulty
    // byte; known after close().
    int repairedTexts() const { return m_repairedTexts; }

private:
    // Room for size bytes after the cells so far, taken by adding to m_used.
    char *room(size_t size);
    template <typename... T>
    void putCell(char tag, T... values);
    void putBytes(std::string_view bytes);
    void putXml(const std::string &xml);
    void beginSheetData();
    void handOn();

    // Before the writer: its threads use these until it is gone.
    std::atomic<int> m_repairedTexts{0};
    std::mutex m_spareLock;
    std::vector<std::string> m_spare;
    std::unique_ptr<ZipWriter> m_zip;
    // The cells in short form, in the first m_used bytes.
    std::string m_cells;
    size_t m_used = 0;
    std::string m_columns;
    bool m_inSheetData = false;
};
