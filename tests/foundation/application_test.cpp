#include "foundation/error.h"
#include "foundation/texts.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/velmoraapplication.h"

#include "qtprinters.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class Thrower : public QObject
{
public:
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw VelmoraError(u"Datei fehlt"_s);
        if (event->type() == QEvent::User + 1)
            throw std::runtime_error("kaputt");
        if (event->type() == QEvent::User + 2)
            throw 42;
        if (event->type() == QEvent::User + 3) {
            ++handled;
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

TEST(VelmoraApplication, ExceptionsFromEventHandlersAreShownAndTheProgramGoesOn)
{
    ScriptedInteraction scripted;
    Thrower thrower;
    for (int offset : {0, 1, 2, 3})
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + offset)));
    QCoreApplication::processEvents();

    ASSERT_EQ(scripted.messages.size(), 3);
    EXPECT_EQ(scripted.messages.at(0).text, u"Datei fehlt"_s);
    EXPECT_EQ(scripted.messages.at(1).text, u"kaputt"_s);
    EXPECT_EQ(scripted.messages.at(2).text, u"Unbekannter Fehler"_s);
    for (const auto &shown : scripted.messages)
        EXPECT_EQ(shown.type, Interaction::DialogType::Error);
    EXPECT_EQ(thrower.handled, 1);
}

// A click runs its slot without the application's notify in between: the
// guard alone keeps what the slot raises out of the button's code.
TEST(Guarded, WhatAClickRaisesIsShownAndTheButtonGoesOn)
{
    ScriptedInteraction scripted;
    struct Case
    {
        std::function<void()> raise;
        QString shown;
    };
    const QList<Case> cases = {
        {[] { throw VelmoraError(u"Die Datei /home/nina/a.txt kann nicht geschrieben werden."_s); },
         u"Die Datei /home/nina/a.txt kann nicht geschrieben werden."_s},
        {[] { throw std::runtime_error("kaputt"); }, u"kaputt"_s},
        {[] { throw 42; }, u"Unbekannter Fehler"_s},
    };
    for (const Case &c : cases) {
        scripted.messages.clear();
        QPushButton button;
        int clicks = 0;
        bool raising = true;
        QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&] {
            ++clicks;
            if (raising)
                c.raise();
        }));
        button.click();
        ASSERT_EQ(scripted.messages.size(), 1) << c.shown.toStdString();
        EXPECT_EQ(scripted.messages.first().text, c.shown);
        EXPECT_EQ(scripted.messages.first().type, Interaction::DialogType::Error);
        raising = false;
        button.click();
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(scripted.messages.size(), 1);
    }

    QCheckBox box;
    QList<bool> seen;
    QObject::connect(&box, &QCheckBox::toggled, &box, Guarded<bool>([&](bool on) {
        seen.append(on);
        throw VelmoraError(u"Nicht jetzt"_s);
    }));
    box.click();
    EXPECT_EQ(seen, QList<bool>{true});
    EXPECT_EQ(scripted.lastText(), u"Nicht jetzt"_s);
}

TEST(VelmoraApplication, ThrowingTimerSlotInsideEventLoop)
{
    ScriptedInteraction scripted;
    QTimer::singleShot(0, [] { RaiseMessage(u"Im Zeitgeber"_s); });
    QTimer::singleShot(20, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(scripted.lastText(), u"Im Zeitgeber"_s);
}

// The suite runs without a language of the user's (the C locale), so Qt
// speaks German, the programs' own language.
TEST(VelmoraApplication, QtsOwnDialogsSpeakGerman)
{
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto *lookIn = files.findChild<QLabel *>(u"lookInLabel"_s);
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), u"Suchen in:"_s);

    QStringList buttons;
    for (QDialog *dialog : std::initializer_list<QDialog *>{&files, new QFontDialog(&files),
                                                            new QColorDialog(&files)}) {
        if (auto *font = qobject_cast<QFontDialog *>(dialog))
            font->setOption(QFontDialog::DontUseNativeDialog);
        if (auto *colour = qobject_cast<QColorDialog *>(dialog))
            colour->setOption(QColorDialog::DontUseNativeDialog);
        const auto *box = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(box, nullptr) << dialog->metaObject()->className();
        const QPushButton *cancel = box->button(QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr) << dialog->metaObject()->className();
        EXPECT_EQ(cancel->text(), u"Abbrechen"_s) << dialog->metaObject()->className();
    }
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    VelmoraApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return RUN_ALL_TESTS();
}
