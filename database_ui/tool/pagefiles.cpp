#include "database_ui/tool/pagefiles.h"

#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/savefiledialog.h"
#include "foundation/textfile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString TextFilter = u"Textdatei (*.txt);;alle Dateien (*)"_s;

} // namespace

bool ConfirmPrintLines(int count)
{
    return AskYesNo(QString::number(count) + u' '
                    + TranslateText(u"TdbTool.q_print_lines"_s, u"Zeilen drucken?"_s));
}

QString ChooseTextFile()
{
    Interaction::FileDialog dialog;
    dialog.filter = TextFilter;
    return interaction().openFileName(dialog);
}

bool SaveLinesAs(const QStringList &lines)
{
    Interaction::FileDialog dialog;
    dialog.caption = u"Speichern"_s;
    dialog.filter = TextFilter;
    const QString fileName = AskSaveFileName(dialog, u".txt"_s);
    if (fileName.isEmpty())
        return false;
    WriteTextFile(fileName, lines.join(u"\r\n"_s) + u"\r\n"_s);
    ShowSaved(fileName);
    return true;
}

QStringList TextLines(const QString &text)
{
    // By hand: a regular expression costs more than importing the lines.
    QStringList lines;
    const auto *data = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < size && data[end] != u'\n' && data[end] != u'\r')
            ++end;
        lines.append(text.sliced(start, end - start));
        if (end == size)
            return lines;
        start = end + (data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n' ? 2 : 1);
    }
}

void ShowSaved(const QString &fileName)
{
    ShowMsg(QString(u'"' + fileName + u"\" "_s + TranslateText(u"i_save"_s, u"gesichert"_s)), u"i"_s);
}

void ShowSaveFailed(const QString &fileName)
{
    ShowError(u"Datei %1 kann nicht gesichert werden."_s.arg(fileName), LineMarks::Keep);
}
