#include "foundation/widgets/shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

constexpr int opened = 33;
constexpr int notOpened = 2;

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
    const QString path = QString(target).replace(u'\\', u'/');
    const QFileInfo info(path);
    if (!parameters.isEmpty() && info.isFile() && info.isExecutable()) {
        const QStringList arguments = QProcess::splitCommand(parameters);
        return QProcess::startDetached(info.absoluteFilePath(), arguments) ? opened : notOpened;
    }
    const QUrl url = hasScheme(target) ? QUrl(target) : QUrl::fromLocalFile(info.absoluteFilePath());
    return QDesktopServices::openUrl(url) ? opened : notOpened;
}
