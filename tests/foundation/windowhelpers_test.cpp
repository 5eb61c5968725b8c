#include "foundation/folders.h"
#include "foundation/widgets/windowhelpers.h"

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class KeyRecorder : public QWidget
{
public:
    QString pressed;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override { pressed += event->text(); }
    void keyReleaseEvent(QKeyEvent *) override { ++releases; }
};

} // namespace

TEST(SendChars, DeliversKeyEventsInOrder)
{
    KeyRecorder recorder;
    SendChars(&recorder, u"Grüße 1"_s);
    EXPECT_EQ(recorder.pressed, u"Grüße 1"_s);
    EXPECT_EQ(recorder.releases, 7);

    QLineEdit edit;
    SendChars(&edit, u"Hallo Welt"_s);
    EXPECT_EQ(edit.text(), u"Hallo Welt"_s);
    SendChars(&edit, u"\b\b"_s);
    EXPECT_EQ(edit.text(), u"Hallo We"_s);
}

TEST(SendTab, MovesFocusToTheNextControl)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    SendTab(&window);
    EXPECT_TRUE(first->hasFocus());
    QApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());
}

TEST(FindComponentByName, DepthFirstThroughFrames)
{
    QWidget form;
    form.setObjectName(u"Form"_s);
    auto *frame = new QWidget(&form);
    frame->setObjectName(u"Frame"_s);
    auto *inFrame = new QLineEdit(frame);
    inFrame->setObjectName(u"edName"_s);
    auto *later = new QLineEdit(&form);
    later->setObjectName(u"edName"_s);

    EXPECT_EQ(FindComponentByName(&form, u"Form"_s), &form);
    EXPECT_EQ(FindComponentByName(&form, u"edName"_s), inFrame);
    EXPECT_EQ(FindComponentByName(&form, u"edname"_s), nullptr);
    EXPECT_EQ(FindComponentByName(&form, u"fehlt"_s), nullptr);
    EXPECT_EQ(FindComponentByName(nullptr, u"Frame"_s), frame);
}

TEST(AddToHistory, ComboBoxKeepsItsText)
{
    QTemporaryDir dir;
    SetDocFolder(dir.path() + u'/');
    QComboBox box;
    box.setEditable(true);
    box.addItems({u"A"_s, u"B"_s, u"C"_s});
    box.setEditText(u"D"_s);
    AddToHistory(&box, QString(), 0, 3);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), u"D"_s);
    EXPECT_EQ(box.itemText(2), u"B"_s);
    EXPECT_EQ(box.currentText(), u"D"_s);

    box.setEditText(u"B"_s);
    AddToHistory(&box, u"verlauf.txt"_s, 0, 3);
    EXPECT_EQ(box.itemText(0), u"B"_s);
    EXPECT_EQ(box.currentText(), u"B"_s);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"verlauf.txt"_s)));
}
