#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;
class QTextCharFormat;

// What a document holds that the editor does not show but keeps for the
// next save: footnotes, hidden text, metafile pictures (WMF, EMF) and the
// headers and footers of the page. The reader puts them into the document
// and the writer writes them back where they were.
//
// Inline pieces are one object character (U+FFFC) each, in the format of
// the text around them; a metafile picture is an image whose format holds
// the picture's group as read. Headers and footers, which belong to the
// page, are kept together in the root frame's format.
namespace RtfKept {

enum class Kind {
    Footnote,       // a {\footnote …} group, shown by its mark in the text
    FootnoteMark,   // \chftn, the footnote's number in the text
    HiddenText,     // text marked \v
};

// The object type of inline pieces.
constexpr int ObjectType = QTextFormat::UserObject + 0x52;
// Their Kind, and what is written back: the group's RTF as read, or the
// hidden text itself.
constexpr int KindProperty = QTextFormat::UserProperty + 0x5201;
constexpr int RtfProperty = QTextFormat::UserProperty + 0x5202;
constexpr int TextProperty = QTextFormat::UserProperty + 0x5203;
// Of the root frame: the header and footer groups as read, one after the other.
constexpr int PageGroupsProperty = QTextFormat::UserProperty + 0x5204;
// Of an image: the picture group as read, written back in the picture's place.
constexpr int PictureProperty = QTextFormat::UserProperty + 0x5205;

// Inserts a piece at cursor in the character format around it.
void insert(QTextCursor &cursor, QTextCharFormat format, Kind kind, const QByteArray &rtf, const QString &text = {});
QByteArray pageGroups(const QTextDocument &document);
void setPageGroups(QTextDocument *document, const QByteArray &groups);
// What the document holds that is kept without being shown, for a note
// to the user ("Kopf- und Fußzeilen, 2 Fußnoten"); empty when nothing is.
QString summary(const QTextDocument &document);
// Draws inline pieces in a document's layout: a footnote mark as "*",
// the others not at all. Done by the reader for every document it fills.
void registerHandler(QTextDocument *document);

} // namespace RtfKept
