#include "database_ui/tool/transferdialogs.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/pagefiles.h"
#include "database_ui/wait/frmwait.h"
#include "database_ui/wait/waitprogress.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/import.h"
#include "database/dbmod/xlsxexport.h"
#include "foundation/error.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/savefiledialog.h"
#include "foundation/textfile.h"
#include "foundation/texts.h"
#include "foundation/widgets/shellopen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

const QString ExportFilter =
    u"Textdatei (txt) (*.txt);;Datei (csv) (*.csv);;HTML (htm) (*.htm);;XML (xml) (*.xml)"_s;


// The wait cursor and the dataset's controls held back for a run; the
// dataset returns to its first record and then to the one it was on.
class SheetRun
{
public:
    explicit SheetRun(DataSet &dataSet) : m_dataSet(dataSet), m_bookmark(dataSet.bookmark())
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_dataSet.disableControls();
    }
    ~SheetRun()
    {
        try {
            m_dataSet.first();
            m_dataSet.gotoBookmark(m_bookmark);
        } catch (const std::exception &) {
            // The record may be gone; the dataset stays on its first one.
        }
        m_dataSet.enableControls();
        QApplication::restoreOverrideCursor();
    }
    SheetRun(const SheetRun &) = delete;
    SheetRun &operator=(const SheetRun &) = delete;

private:
    DataSet &m_dataSet;
    DataSet::Bookmark m_bookmark;
};

} // namespace

int RunExportDialog(TdbTool &tool, DataSet *db, const QString &fields)
{
    QString chosen;
    if (!tool.selField(FieldListText(db, fields), chosen))
        return 0;
    QString selectedFilter;
    Interaction::FileDialog dialog;
    dialog.filter = ExportFilter;
    dialog.selectedFilter = &selectedFilter;
    const QString fileName = AskSaveFileName(dialog);
    if (fileName.isEmpty())
        return 0;
    const int count = DBExportFile(db, fileName, chosen, QString(), 0);
    ShowMsg(QString(QString::number(count) + u" exportiert -> "_s + fileName), u"i"_s);
    return count;
}

int RunImportDialog(TdbTool &tool, DataSet *db, const QString &fields)
{
    Interaction::FileDialog dialog;
    dialog.filter = u"Textdatei (txt,csv) (*.txt *.csv)"_s;
    const QString fileName = interaction().openFileName(dialog);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return 0;
    // Read line by line: a file far larger than the memory imports too.
    const QString header = DBImportFileHeader(fileName);
    if (!tool.selFields(header, db, FieldListText(db, fields)))
        return 0;
    if (tool.Fields.split(DetectSeparator(header)).join(QString()).isEmpty()) {
        ShowMsg(TranslateText(u"TdbTool.e_no_mapping"_s,
                              u"Keine Spalte der Datei ist einem Feld zugeordnet; es wurde nichts importiert."_s),
                u"e"_s);
        return 0;
    }
    DBErrorList().clear();
    const int count = DBImportFile(db, fileName, tool.Fields);
    ShowMsg(QString(QString::number(count) + u" importiert <- "_s + fileName), u"i"_s);
    if (!DBErrorList().isEmpty())
        tool.Dok(DBErrorList());
    return count;
}

QString RunSpreadsheetExport(DataSet *ds, const QString &fields)
{
    if (!ds || !ds->isActive())
        return QString();
    const SheetRun sheetRun(*ds);
    TfrmWait wait;
    wait.setBackgroundModeAvailable(false);
    wait.Show(u"Export to Excel"_s);
    wait.ShowFormOnTimer();

    // A new workbook, as the spreadsheet program would open one: the user saves it where wanted.
    QTemporaryFile workbook(QDir::tempPath() + u"/"_s + ExportTitle(ds, u"Table"_s) + u"-XXXXXX.xlsx"_s);
    workbook.setAutoRemove(false);
    if (!workbook.open())
        throw VelmoraError(u"Datei %1 kann nicht angelegt werden."_s.arg(workbook.fileTemplate()));
    const QString fileName = workbook.fileName();
    workbook.close();
    WaitProgress progress(wait);
    try {
        DBExportXlsx(ds, fileName, fields, &progress);
    } catch (...) {
        QFile::remove(fileName);
        wait.Close();
        throw;
    }
    wait.Close();
    if (ShellOpen(fileName) <= 32)
        ShowMsg(TranslateText(u"TdbTool.w_no_opener"_s,
                              u"Die Tabelle wurde nach %1 geschrieben, aber kein Programm kann sie öffnen."_s)
                    .arg(fileName),
                u"w"_s);
    return fileName;
}
