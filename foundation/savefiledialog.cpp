#include "foundation/savefiledialog.h"

#include "foundation/messages.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString FilterExtension(const QString &filterEntry)
{
    static const QRegularExpression pattern(u"\\*(\\.[^ ;*)]+)"_s);
    return pattern.match(filterEntry).captured(1);
}

QString AskSaveFileName(Interaction::FileDialog dialog, const QString &extension)
{
    QString selected = dialog.selectedFilter ? *dialog.selectedFilter : QString();
    if (!dialog.selectedFilter)
        dialog.selectedFilter = &selected;
    dialog.confirmOverwrite = false;
    QString fileName = interaction().saveFileName(dialog);
    if (fileName.isEmpty())
        return QString();
    if (QFileInfo(fileName).suffix().isEmpty()) {
        if (!extension.isEmpty())
            fileName += extension;
        else if (!dialog.selectedFilter->isEmpty())
            fileName += FilterExtension(*dialog.selectedFilter);
        else
            fileName += FilterExtension(dialog.filter.section(u";;"_s, 0, 0));
    }
    fileName = QFileInfo(fileName).absoluteFilePath();
    // A folder is not replaced but refused by the writer.
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isDir()
        && MsgDialog(u"Ueberschreiben %1"_s.arg(fileName), Interaction::DialogType::Confirmation,
                     Interaction::Yes | Interaction::No | Interaction::Cancel, LineMarks::Keep)
               != Interaction::Yes)
        return QString();
    return fileName;
}
