#include "foundation/ipc/findorstartwindow.h"

#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/windowdock.h"
#include "foundation/ipc/windowfinder.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

QString ShellTarget(const QString &program)
{
    // Only the leading mark goes: an "@" inside belongs to the target, as in
    // "@mailto:support@example.invalid".
    return program.startsWith(u'@') ? program.mid(1) : QString();
}

bool StartProgram(const QString &program)
{
    if (program.startsWith(u'@')) {
        return QDesktopServices::openUrl(
            QUrl::fromUserInput(ShellTarget(program), QString(), QUrl::AssumeLocalFile));
    }
    QStringList arguments = QProcess::splitCommand(program);
    if (arguments.isEmpty())
        return false;
    const QString file = arguments.takeFirst();
    return QProcess::startDetached(file, arguments);
}

WId FindOrStartWindow(const QString &specification, QWidget *panel, const QString &program)
{
    const WindowSpec spec = WindowSpec::fromText(specification);
    WId window = findTopLevelWindow(spec);
    if (!window && !program.isEmpty()) {
        if (!StartProgram(program))
            return 0;
        window = waitForTopLevelWindow(spec);
    }
    if (!window)
        return 0;
    if (panel)
        WindowDock::of(panel)->dock(window);
    else
        closeWindow(window, 0);
    return window;
}
