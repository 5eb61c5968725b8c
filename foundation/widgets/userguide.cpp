#include "foundation/widgets/userguide.h"

#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/widgets/shellopen.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

using namespace Qt::StringLiterals;

QString UserGuideFile(const QString &programFolder)
{
    return programFolder + u"help/handbuch.html"_s;
}

bool UserGuideAvailable(const QString &guide)
{
    if (QFileInfo(guide).isFile())
        return true;
    ShowError(u"Das Benutzerhandbuch „"_s + guide + u"“ fehlt in dieser Installation."_s, LineMarks::Keep);
    return false;
}

void OpenUserGuide(const QString &guide)
{
    if (!UserGuideAvailable(guide) || ShellOpen(guide) > 32)
        return;
    ShowError(u"Das Benutzerhandbuch lässt sich nicht öffnen: auf diesem Rechner ist kein "
              u"Browser eingerichtet. Sie finden es unter „"_s
                  + guide + u"“."_s,
              LineMarks::Keep);
}

void AddUserGuideEntry(QMenu *help)
{
    auto *guide = new QAction(u"Benutzerhandbuch"_s, help);
    guide->setObjectName(u"mnGuide"_s);
    guide->setShortcut(QKeySequence::HelpContents);
    QObject::connect(guide, &QAction::triggered, help, [] { OpenUserGuide(UserGuideFile(ProgramFolder())); });
    help->insertAction(help->actions().value(0), guide);
    // Inside a window whose menu bar shows it, the shortcut needs the window.
    if (QWidget *window = help->parentWidget() ? help->parentWidget()->window() : nullptr)
        window->addAction(guide);
}
