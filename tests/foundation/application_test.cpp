#include "foundation/error.h"
#include "foundation/texts.h"
#include "foundation/widgets/velmoraapplication.h"

#include "qtprinters.h"
#include "scriptedinteraction.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLocale>
#include <QTimer>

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
