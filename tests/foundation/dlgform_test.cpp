#include "scriptedinteraction.h"

#include "foundation/widgets/dlgform.h"
#include "foundation/widgets/qtinteraction.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// What a run of the dialog looked like when it was up.
struct Seen
{
    QString caption;
    QStringList buttons;   // captions, left to right
    QList<int> buttonLefts;
    QColor messageColour;
    QWidgetList inputs;    // the generated controls of Panel2, in order
};

class DlgFormTest : public ::testing::Test
{
protected:
    // Runs the dialog; act plays the user on the built dialog and answers.
    bool run(const QString &func, std::function<Interaction::Button(Seen &)> act = nullptr, QWidget *con = nullptr)
    {
        seen = {};
        answers.dialogAnswer = [this, act](QDialog &) {
            seen.caption = form.windowTitle();
            for (QPushButton *button : form.pButton->findChildren<QPushButton *>()) {
                seen.buttons.append(button->text());
                seen.buttonLefts.append(button->x());
            }
            seen.messageColour = form.lbMsg->palette().color(QPalette::WindowText);
            for (QObject *child : form.Panel2->children()) {
                if (auto *widget = qobject_cast<QWidget *>(child))
                    seen.inputs.append(widget);
            }
            return act ? act(seen) : Interaction::Ok;
        };
        return form.exec(QStringLiteral("Eine Nachricht"), func, con);
    }

    ScriptedInteraction answers;
    TDlgForm form;
    Seen seen;
};

} // namespace

TEST_F(DlgFormTest, KindsSetCaptionButtonsAndColour)
{
    struct Case
    {
        const char *func;
        const char *caption;
        QStringList buttons;
        QColor colour;
    };
    const QColor plain = form.palette().color(QPalette::WindowText);
    const QList<Case> cases = {
        {"q", "Bestätigen", {QStringLiteral("Ja"), QStringLiteral("Nein")}, plain},
        {"?", "Bestätigen", {QStringLiteral("Ja"), QStringLiteral("Nein")}, plain},
        {"c", "Bestätigen", {QStringLiteral("Ja"), QStringLiteral("Nein")}, plain},
        {"e", "Fehler", {QStringLiteral("OK")}, QColor(0xFF, 0, 0)},
        {"w", "Warnung", {QStringLiteral("OK")}, QColor(0, 0, 0xFF)},
        {"i", "Info", {QStringLiteral("OK")}, plain},
        {"", "Info", {QStringLiteral("OK")}, plain},
        {"t:Mein Titel;fs:navy", "Mein Titel", {QStringLiteral("OK")}, QColor(0, 0, 0x80)},
        {"fs:geen", "Info", {QStringLiteral("OK")}, QColor(0, 0x80, 0)},
        {"fs:green", "Info", {QStringLiteral("OK")}, QColor(0, 0x80, 0)},
        {"fs:t", "Info", {QStringLiteral("OK")}, QColor(0, 0, 0x80)},
        {"Q", "Info", {QStringLiteral("OK")}, plain},
    };
    for (const Case &c : cases) {
        run(QString::fromUtf8(c.func));
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption)) << c.func;
        EXPECT_EQ(seen.buttons, c.buttons) << c.func;
        EXPECT_EQ(seen.messageColour, c.colour) << c.func;
    }
    EXPECT_EQ(answers.dialogCaptions.size(), cases.size());
}

TEST_F(DlgFormTest, AQuestionIsTrueForJaOnly)
{
    const QList<std::pair<Interaction::Button, bool>> cases = {
        {Interaction::Yes, true}, {Interaction::No, false}, {Interaction::Cancel, false}};
    for (const auto &[answer, result] : cases) {
        answers.buttonAnswers.enqueue(answer);
        EXPECT_EQ(form.exec(QStringLiteral("Weiter?"), QStringLiteral("q")), result);
        EXPECT_EQ(form.mrRes, answer);
    }
}

TEST_F(DlgFormTest, InputsComeBackAsTheUserLeftThem)
{
    QPointer<QLineEdit> edit;
    EXPECT_TRUE(run(QStringLiteral("lb:Name;ed:Muster;cb:aktiv:ja"), [&](Seen &shown) {
        EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
        EXPECT_EQ(shown.inputs.size(), 3);
        auto *label = qobject_cast<QLabel *>(shown.inputs.value(0));
        edit = qobject_cast<QLineEdit *>(shown.inputs.value(1));
        auto *check = qobject_cast<QCheckBox *>(shown.inputs.value(2));
        EXPECT_TRUE(label && label->text() == QStringLiteral("Name"));
        EXPECT_TRUE(edit && edit->text() == QStringLiteral("Muster"));
        EXPECT_TRUE(check && check->isChecked());
        return Interaction::Ok;
    }));
    EXPECT_EQ(form.ValList, (QStringList{QStringLiteral("Muster"), QStringLiteral("1")}));
    EXPECT_EQ(form.ValStr, QStringLiteral("Muster\n1"));

    run(QStringLiteral("ed:Muster;cb:aktiv:ja"), [](Seen &shown) {
        QWidget *name = shown.inputs.value(0);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("Meier"));
        QTest::keyClick(shown.inputs.value(1), Qt::Key_Space);
        return Interaction::Cancel;
    });
    EXPECT_EQ(form.ValList, (QStringList{QStringLiteral("Meier"), QStringLiteral("0")}));

    // Nothing generated stays behind.
    EXPECT_TRUE(edit.isNull());
    EXPECT_TRUE(form.Panel2->findChildren<QWidget *>().isEmpty());
    EXPECT_TRUE(form.pButton->findChildren<QPushButton *>().isEmpty());
}

TEST_F(DlgFormTest, ButtonsKeepTheirFixedOrder)
{
    run(QStringLiteral("bt:can,ok"));
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
    EXPECT_EQ(seen.buttonLefts, (QList<int>{22, 122}));
    run(QStringLiteral("x:30;bt:no,can,yes,ok,maybe"));
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Ja"), QStringLiteral("Nein"),
                                         QStringLiteral("Abbrechen")}));
    // The button row keeps the form's margin, whatever the controls use.
    EXPECT_EQ(seen.buttonLefts, (QList<int>{22, 122, 222, 322}));
}

TEST_F(DlgFormTest, PresetValuesFillTheInputsInOrder)
{
    form.ValList = QStringList{QStringLiteral("Vorgabe"), QStringLiteral("nein"), QStringLiteral("2")};
    run(QStringLiteral("val;ed:a;cb:b:ja;rg:x,y,z;ed:d;me:e|f"));
    EXPECT_EQ(form.ValList, (QStringList{QStringLiteral("Vorgabe"), QStringLiteral("0"), QStringLiteral("2"),
                                         QStringLiteral("d"), QStringLiteral("e|f")}));

    form.ValList = QStringList{QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")};
    run(QStringLiteral("val;ed:a"));
    EXPECT_EQ(form.ValList, QStringList{QStringLiteral("eins")});

    // Without "val" the list is not read.
    form.ValList = QStringList{QStringLiteral("eins")};
    run(QStringLiteral("ed:a"));
    EXPECT_EQ(form.ValList, QStringList{QStringLiteral("a")});
}

TEST_F(DlgFormTest, MemoLinesComeBackJoinedByBars)
{
    run(QStringLiteral("me:erste|zweite"), [](Seen &shown) {
        auto *memo = qobject_cast<QPlainTextEdit *>(shown.inputs.value(0));
        EXPECT_TRUE(memo && memo->toPlainText() == QStringLiteral("erste\nzweite"));
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("oben"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("unten"));
        return Interaction::Ok;
    });
    EXPECT_EQ(form.ValList, QStringList{QStringLiteral("oben|unten")});
}

TEST_F(DlgFormTest, ControlsArePlacedByTheLayoutItems)
{
    run(QStringLiteral("ed:a;lb:b;x:50;y:7;l:100;comb:p,q:q;x:0;rg:r,s:1"), [](Seen &shown) {
        const QWidgetList &in = shown.inputs;
        EXPECT_EQ(in.value(0)->pos(), QPoint(20, 10));
        EXPECT_EQ(in.value(0)->width(), 240);
        const int labelTop = 10 + in.value(0)->height() + 1;
        EXPECT_EQ(in.value(1)->pos(), QPoint(20, labelTop + 3));
        const int comboTop = labelTop + in.value(1)->height() + 4 + 7;
        EXPECT_EQ(in.value(2)->geometry(), QRect(50, comboTop, 100, in.value(2)->height()));
        auto *combo = qobject_cast<QComboBox *>(in.value(2));
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentText(), QStringLiteral("q"));
        EXPECT_EQ(in.value(3)->geometry(), QRect(20, comboTop + combo->height() + 3, 100, 2 * 22 + 10));
        return Interaction::Ok;
    });
    EXPECT_EQ(form.ValList, (QStringList{QStringLiteral("a"), QStringLiteral("q"), QStringLiteral("1")}));
    EXPECT_EQ(form.width(), 100 + 2 * 20);
    EXPECT_EQ(form.Panel2->width(), 140);

    run(QStringLiteral("fw:500;ed:a"), [](Seen &shown) {
        EXPECT_EQ(shown.inputs.value(0)->width(), 460);
        return Interaction::Ok;
    });
    EXPECT_EQ(form.width(), 500);
    run(QStringLiteral("i"));
    EXPECT_EQ(form.width(), 400);
    EXPECT_EQ(form.height(), form.Panel1->height() + 41);
}

TEST_F(DlgFormTest, ACallersPanelIsShownAndHandedBack)
{
    QWidget panel;
    panel.resize(300, 80);
    auto *edit = new QLineEdit(QStringLiteral("Eigenes"), &panel);
    auto *inner = new QWidget(&panel);
    auto *check = new QCheckBox(inner);
    check->setChecked(true);
    new QSpinBox(&panel);   // not an input of the dialog's kinds
    form.ValList = QStringList{QStringLiteral("Vorgabe")};
    run(QStringLiteral("val"), [&](Seen &shown) {
        EXPECT_EQ(panel.parentWidget(), &form);
        EXPECT_EQ(panel.y(), form.Panel1->height());
        EXPECT_EQ(form.width(), 300);
        EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
        return Interaction::Ok;
    }, &panel);
    EXPECT_EQ(edit->text(), QStringLiteral("Vorgabe"));
    EXPECT_EQ(form.ValList, (QStringList{QStringLiteral("Vorgabe"), QStringLiteral("1")}));
    EXPECT_EQ(panel.parentWidget(), nullptr);

    // Generated controls take the caller's place.
    run(QStringLiteral("ed:x"), nullptr, &panel);
    EXPECT_EQ(panel.parentWidget(), nullptr);
    EXPECT_EQ(form.ValList, QStringList{QStringLiteral("x")});
}

TEST_F(DlgFormTest, BadLayoutTextsStillShowAndReturnWhatWasEntered)
{
    struct Case
    {
        QString func;
        QStringList values;
    };
    QString thousand;
    QStringList thousandValues;
    for (int i = 0; i < 1000; ++i) {
        thousand += QStringLiteral("ed:") + QString::number(i) + u';';
        thousandValues.append(QString::number(i));
    }
    const QList<Case> cases = {
        {QStringLiteral("zz;unbekannt:1:2;;ed"), {QString()}},
        {QStringLiteral("x:abc;y:--;l:;fw;x:99999999;ed:a"), {QStringLiteral("a")}},
        {QStringLiteral("cb;rg;comb;me;lb;t;fs;bt:nie"), {QStringLiteral("0"), QStringLiteral("-1"), QString(), QString()}},
        {QStringLiteral("rg:a,b:7;rg:a,b:x"), {QStringLiteral("-1"), QStringLiteral("0")}},
        {QStringLiteral("ed:a:b:c:d;l:-50;ed:b"), {QStringLiteral("a"), QStringLiteral("b")}},
        {thousand, thousandValues},
    };
    for (const Case &c : cases) {
        run(c.func);
        EXPECT_EQ(answers.dialogCaptions.last(), QStringLiteral("Info")) << c.func.left(40).toStdString();
        EXPECT_EQ(form.ValList, c.values) << c.func.left(40).toStdString();
    }
}

TEST_F(DlgFormTest, InputsTallerThanTheScreenScroll)
{
    QString func = QStringLiteral("val");
    for (int i = 0; i < 1000; ++i)
        func += QStringLiteral(";me:") + QString::number(i);
    form.ValList = QStringList{QStringLiteral("erste|Zeile")};
    run(func, [this](Seen &shown) {
        EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
        EXPECT_LE(form.height(), form.screen()->availableGeometry().height());
        EXPECT_GT(form.Panel2->height(), 1000 * 89);
        return Interaction::Ok;
    });
    ASSERT_EQ(form.ValList.size(), 1000);
    EXPECT_EQ(form.ValList.first(), QStringLiteral("erste|Zeile"));
    EXPECT_EQ(form.ValList.last(), QStringLiteral("999"));
    EXPECT_EQ(form.Panel2->parentWidget(), &form);

    // The next run fits again.
    run(QStringLiteral("ed:a"), [this](Seen &shown) {
        EXPECT_EQ(form.Panel2->y(), form.Panel1->height());
        return Interaction::Ok;
    });
    EXPECT_EQ(form.ValList, QStringList{QStringLiteral("a")});
}

TEST(DlgFormScreenTest, TheModalRunEndsWithTheButtonClicked)
{
    QtInteraction screen;
    setInteraction(&screen);
    TDlgForm form;
    const QList<std::pair<const char *, bool>> cases = {{"btyes", true}, {"btno", false}};
    for (const auto &[name, result] : cases) {
        QTimer::singleShot(0, &form, [&form, name = name] {
            if (auto *button = form.pButton->findChild<QPushButton *>(QString::fromLatin1(name)))
                button->click();
            else
                form.reject();
        });
        EXPECT_EQ(form.exec(QStringLiteral("Weiter?"), QStringLiteral("q;ed:Text")), result) << name;
        EXPECT_EQ(form.ValList, QStringList{QStringLiteral("Text")});
    }
    setInteraction(nullptr);
}
