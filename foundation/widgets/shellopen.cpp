#include "foundation/widgets/shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr int opened = 33;
// The shell's own codes: file not found, and no program to open it with.
constexpr int fileNotFound = 2;
constexpr int notOpened = 31;

bool hasScheme(const QString &target)
{
    // "C:" style drive letters are not schemes; "mailto:", "http:" are.
    const int colon = target.indexOf(u':');
    return colon > 1 && !target.left(colon).contains(u'/');
}

} // namespace

int ShellOpen(const QString &target, const QString &parameters)
{
    if (target.isEmpty())
        return 0;
    if (hasScheme(target))
        return QDesktopServices::openUrl(QUrl(target)) ? opened : notOpened;
    const QString path = QString(target).replace(u'\\', u'/');
    // A bare program name is looked up on the search path, as the shell does.
    const QString program = path.contains(u'/') || QFileInfo::exists(path)
                                ? path
                                : QStandardPaths::findExecutable(path);
    const QFileInfo info(program.isEmpty() ? path : program);
    if (!info.exists())
        return fileNotFound;
    // "open" runs a program, with or without parameters; an executable
    // document (all files on some mounts) that is no program is opened.
    if (info.isFile() && info.isExecutable()
        && QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters)))
        return opened;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? opened
                                                                                   : notOpened;
}
