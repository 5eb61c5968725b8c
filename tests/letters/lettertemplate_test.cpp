#include "database/letters/lettertemplate.h"
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// The format of the first character of text in document.
QTextCharFormat formatOf(QTextDocument &document, const QString &text)
{
    const QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor first(&document);
    first.setPosition(found.selectionStart() + 1);
    return first.charFormat();
}

TEST(LetterTemplate, PlaceholdersKeepTheirFormatThroughTheRtfWriter)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 "
                           "An {\\b \\'abVorname\\'bb \\'abName\\'bb}, {\\i \\'abOrt\\'bb}: \\'abUnbekannt\\'bb.\\par}";
    QTextDocument document;
    ASSERT_TRUE(RtfReader().read(rtf, &document));
    LetterValues values;
    values.texts = {{u"Vorname"_s, u"Anna"_s}, {u"Name"_s, u"Müller"_s}, {u"Ort"_s, u"Bern"_s}};
    EXPECT_EQ(LetterTemplate::fill(&document, values), QStringList{u"Unbekannt"_s});

    QTextDocument readBack;
    ASSERT_TRUE(RtfReader().read(RtfWriter::write(document), &readBack));
    EXPECT_EQ(readBack.toPlainText(), u"An Anna Müller, Bern: «Unbekannt»."_s);
    EXPECT_EQ(formatOf(readBack, u"Müller"_s).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(readBack, u"Bern"_s).fontItalic());
    EXPECT_FALSE(formatOf(readBack, u"Bern"_s).font().bold());
    EXPECT_EQ(formatOf(readBack, u"Unbekannt"_s).fontPointSize(), 12);
}

TEST(LetterTemplate, TheDefaultTemplateKnowsEveryPlaceholderItUses)
{
    QTextDocument document;
    ASSERT_TRUE(RtfReader().read(LetterTemplate::defaultRtf(), &document));
    EXPECT_TRUE(LetterTemplate::fill(&document, LetterValues()).isEmpty());
    EXPECT_FALSE(document.toPlainText().contains(u'«'));
}

} // namespace
