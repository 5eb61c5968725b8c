#include "foundation/folders.h"
#include "foundation/widgets/qtinteraction.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QTimer>

using namespace Qt::StringLiterals;
using Type = Interaction::DialogType;

namespace {

struct Seen
{
    QString caption;
    QString text;
    QStringList buttons;
};


} // namespace

TEST(QtInteraction, GermanCaptionsAndButtons)
{
    struct Case { Type type; Interaction::Buttons buttons; QString click; QString caption;
                  QStringList labels; Interaction::Button result; };
    const Case cases[] = {
        {Type::Information, Interaction::Ok, u"OK"_s, u"Informationen"_s, {u"OK"_s}, Interaction::Ok},
        {Type::Warning, Interaction::Ok, u"OK"_s, u"Warnung"_s, {u"OK"_s}, Interaction::Ok},
        {Type::Error, Interaction::Ok, u"OK"_s, u"Fehler"_s, {u"OK"_s}, Interaction::Ok},
        {Type::Confirmation, Interaction::Yes | Interaction::No, u"&Ja"_s, u"Bestätigen"_s,
         {u"&Ja"_s, u"&Nein"_s}, Interaction::Yes},
        {Type::Confirmation, Interaction::Yes | Interaction::No, u"&Nein"_s, u"Bestätigen"_s,
         {u"&Ja"_s, u"&Nein"_s}, Interaction::No},
    };
    QtInteraction qt;
    for (const Case &c : cases) {
        auto seen = std::make_shared<Seen>();
        QTimer::singleShot(0, [seen, click = c.click] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen->caption = box->windowTitle();
            seen->text = box->text();
            for (QAbstractButton *button : box->buttons())
                seen->buttons.append(button->text());
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == click)
                    button->click();
            }
        });
        EXPECT_EQ(qt.message(u"Text"_s, c.type, c.buttons), c.result);
        EXPECT_EQ(seen->caption, c.caption);
        EXPECT_EQ(seen->text, u"Text"_s);
        QStringList sortedSeen = seen->buttons;
        QStringList sortedExpected = c.labels;
        sortedSeen.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedSeen, sortedExpected);
    }
}

// A short message under a long caption: the box is wide enough for the
// caption and the frame's buttons, so the title bar does not cut it.
TEST(QtInteraction, TheCaptionFitsTheBox)
{
    const QString title = ApplicationTitle();
    SetApplicationTitle(u"Velmora Büro – Adressen, Artikel und Briefe"_s);
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        needed = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100;
        box->buttons().first()->click();
    });
    QtInteraction().message(u"Ja"_s, Type::Custom, Interaction::Ok);
    SetApplicationTitle(title);
    EXPECT_GE(width, needed);
}

// A message raised from a modal tool dialog that stays on top, once no
// window is active, still stands above that dialog.
TEST(QtInteraction, AMessageFromAToolDialogStandsAboveIt)
{
    QDialog tool(nullptr, Qt::WindowStaysOnTopHint);
    tool.setWindowModality(Qt::ApplicationModal);
    tool.show();
    QApplication::setActiveWindow(nullptr);
    auto parent = std::make_shared<QWidget *>(nullptr);
    QTimer::singleShot(0, [parent] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *parent = box->parentWidget();
        box->buttons().first()->click();
    });
    QtInteraction().message(u"gesichert"_s, Type::Information, Interaction::Ok);
    EXPECT_EQ(*parent, &tool);
}

// "Sans Serif" is no family of the dialog's list but a name the system maps
// to one: the dialog starts on that one, in the font's size and style.
TEST(QtInteraction, FontDialogStartsOnTheDrawnFont)
{
    QFont font(u"Sans Serif"_s);
    font.setPointSize(13);
    const QFontInfo drawn(font);
    auto shown = std::make_shared<QFont>();
    QTimer::singleShot(0, [shown] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *shown = dialog->currentFont();
        dialog->accept();
    });
    QtInteraction qt;
    ASSERT_TRUE(qt.chooseFont(font));
    EXPECT_EQ(shown->family(), drawn.family());
    EXPECT_EQ(shown->pointSize(), 13);
    EXPECT_FALSE(shown->bold());
    EXPECT_FALSE(shown->italic());
    EXPECT_EQ(font.family(), drawn.family());
    EXPECT_EQ(font.pointSize(), 13);
}

TEST(QtInteraction, Clipboard)
{
    QtInteraction qt;
    qt.setClipboardText(u"Kopiert ä"_s);
    EXPECT_EQ(qt.clipboardText(), u"Kopiert ä"_s);
}
