#pragma once

#include "formats/rtf/pagesetup.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextListFormat>
#include <QTextOption>

// What the RTF reader keeps while it reads: the group-scoped character and
// paragraph state and the document's tables.
namespace Rtf {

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
    int tableDepth = 0;     // \intbl, \itapN: 0 outside tables, 2 and more nested
};

struct Border
{
    enum Style { None, Solid, Double, Dotted, Dashed };
    Style style = None;
    int width = 0;          // twips
    int color = 0;          // colour table index
};

// A cell as \trowd … \cellx defines it.
struct CellDefinition
{
    enum Side { Top, Left, Bottom, Right };
    int right = 0;          // \cellx: right boundary, twips
    Border borders[4];
    int background = 0;
    Qt::Alignment vertical = Qt::AlignTop;
    bool mergeFirst = false;    // \clmgf, \clmrg: horizontal merge
    bool merged = false;
    bool vmergeFirst = false;   // \clvmgf, \clvmrg: vertical merge
    bool vmerged = false;
};

struct RowDefinition
{
    int gap = 0;            // \trgaph: half the space between cells' text
    int left = 0;           // \trleft
    Qt::Alignment alignment = Qt::AlignLeft;
    bool header = false;
    QList<CellDefinition> cells;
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
    QByteArray bytes;
    int pendingNibble = -1;
    int widthPixels = 0;
    int heightPixels = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    // A picture Qt cannot show: its group as read, and the text's format.
    QByteArray rtf;
    CharState chars;
};

struct Tables
{
    QHash<int, FontInfo> fonts;
    int defaultFont = 0;
    QList<QColor> colors;                           // index 0 of RTF's table is "auto"
    QStringList hrefs;
    QHash<int, QList<ListLevel>> listDefinitions;   // by \listid
    QHash<int, int> overrides;                      // \ls -> \listid
    PageSetup page;
    bool pageGiven = false;
};

} // namespace Rtf
