#include "database_ui/tool/dbtool.h"

#include "database_ui/tool/blobpage.h"
#include "database_ui/tool/dokpage.h"
#include "database_ui/tool/fieldpage.h"
#include "database_ui/tool/filterpage.h"
#include "database_ui/tool/imagepage.h"
#include "database_ui/tool/memopage.h"
#include "database_ui/tool/pagefiles.h"
#include "database_ui/tool/searchpages.h"
#include "database_ui/tool/selfieldpage.h"
#include "database_ui/tool/selfieldspage.h"
#include "database_ui/tool/sortpage.h"
#include "database_ui/tool/sqlpage.h"
#include "database_ui/tool/transferdialogs.h"
#include "database_ui/tool/valuepages.h"

#include "database/adolib/adolib.h"
#include "database/dataset/dataset.h"
#include "database/pictures/blobpictures.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbtabledoc.h"
#include "database/dbmod/delimitedrecord.h"
#include "database/dbmod/exportlines.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/blobs.h"
#include "database/dbmod/fieldvalues.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/texts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The entries of a list in separator, trimmed, without empty ones.
QStringList listEntries(const QString &list, const QString &separator)
{
    QStringList entries;
    for (const QString &entry : list.split(separator)) {
        if (!entry.trimmed().isEmpty())
            entries.append(entry.trimmed());
    }
    return entries;
}

} // namespace

TdbTool::TdbTool(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"dbTool"_s);
    setModal(true);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);
    tabSearch = new SearchPage(*this);
    tabFieldFilter = new FieldFilterPage(*this);
    tabFilter = new FilterPage(*this);
    tabSort = new SortPage(*this);
    tabSetValue = new SetValuePage(*this);
    tabChgValue = new ChgValuePage(*this);
    tabField = new FieldPage(*this);
    tabSelField = new SelFieldPage(*this);
    tabSelFields = new SelFieldsPage(*this);
    tabMemo = new MemoPage(*this);
    tabImage = new ImagePage(*this);
    tabBlob = new BlobPage(*this);
    tabSQL = new SqlPage(*this);
    tabDok = new DokPage(*this);
    for (ToolPage *page : std::initializer_list<ToolPage *>{tabSearch, tabFieldFilter, tabFilter, tabSort,
                                                            tabSetValue, tabChgValue, tabField, tabSelField,
                                                            tabSelFields, tabMemo, tabImage, tabBlob, tabSQL,
                                                            tabDok})
        PageControl->addTab(page, page->caption());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl);
}

TdbTool::~TdbTool() = default;

QStringList TdbTool::candidates(DataSet *db, const QString &Felder, const QString &types)
{
    QStringList entries;
    if (!db)
        return entries;
    ExpandFieldList(db, entries, Felder);
    if (types.isEmpty())
        return entries;
    QStringList result;
    for (const QString &entry : std::as_const(entries)) {
        const QString name = entry.left(entry.indexOf("->"_L1));
        if (InList(FieldTypeLetter(db, name), types))
            result.append(name);
    }
    return result;
}

void TdbTool::preparePage(ToolPage *page, DataSet *db, std::initializer_list<ToolPage *> also)
{
    setWindowTitle(ApplicationTitle());
    for (int index = 0; index < PageControl->count(); ++index) {
        QWidget *tab = PageControl->widget(index);
        PageControl->setTabVisible(index, tab == page || std::find(also.begin(), also.end(), tab) != also.end());
    }
    PageControl->setCurrentWidget(page);
    // The page's marker sets the size; the tab bar and margins come on top.
    const QPoint marker = page->marker()->pos();
    const QSize size(marker.x() + 20, marker.y() + 100);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (page->isResizable())
        resize(size);
    else
        setFixedSize(size);
    DBx = db;
}

void TdbTool::run(ToolPage *page, DataSet *db, std::initializer_list<ToolPage *> also)
{
    preparePage(page, db, also);
    exec();
}

void TdbTool::showEvent(QShowEvent *event)
{
    Resu = false;
    QDialog::showEvent(event);
    // The page's first control takes the keys typed next, once the window is active.
    QWidget *page = PageControl->currentWidget();
    for (QWidget *control = page->nextInFocusChain(); control != page; control = control->nextInFocusChain()) {
        if (page->isAncestorOf(control) && (control->focusPolicy() & Qt::TabFocus) && control->isEnabled()
            && control->isVisibleTo(page)) {
            control->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void TdbTool::Search(DataSet *db, const QString &Felder, const QString &Feld)
{
    lFelder = candidates(db, Felder, u"s,n,b,d,m"_s);
    tabSearch->fill(lFelder, Feld);
    run(tabSearch, db);
}

bool TdbTool::SearchFilter(DataSet *db, const QString &Felder, const QString &Feld)
{
    lFelder = candidates(db, Felder, u"s,n,b,d,m"_s);
    tabSearch->fill(lFelder, Feld);
    tabFieldFilter->fill(candidates(db, Felder, u"s,n,b,d"_s), Feld);
    run(tabSearch, db, {tabFieldFilter});
    return Resu;
}

bool TdbTool::FieldFilter(DataSet *db, const QString &Felder, const QString &Feld)
{
    lFelder = candidates(db, Felder, u"s,n,b,d"_s);
    tabFieldFilter->fill(lFelder, Feld);
    run(tabFieldFilter, db);
    return Resu;
}

bool TdbTool::Filter(DataSet *db, const QString &Felder, bool setFilter, const QString &SQLDialect)
{
    this->SQLDialect = SQLDialect;
    FilterOld = db && db->isFiltered() ? db->filterText() : QString();
    lFelder = candidates(db, Felder, u"s,n,b,d"_s);
    DBx = db;
    tabFilter->fill(lFelder);
    run(tabFilter, db);
    if (Resu && setFilter && db) {
        const QString filter = tabFilter->filterText();
        try {
            db->setFilterText(filter);
            db->setFiltered(!filter.isEmpty());
        } catch (const DatabaseError &error) {
            db->setFilterText(FilterOld);
            db->setFiltered(true);
            ShowMsg(QString::fromUtf8(error.what()), u"e"_s);
        }
    }
    return Resu;
}

bool TdbTool::Sort(DataSet *db, const QString &Felder, int ct)
{
    lFelder = candidates(db, Felder, u"s,n,b,d"_s);
    tabSort->fill(lFelder, ct);
    run(tabSort, db);
    return Resu;
}

bool TdbTool::setValue(DataSet *db, const QString &Felder)
{
    lFelder = candidates(db, Felder, u"s,n,b,d"_s);
    tabSetValue->fill(lFelder);
    run(tabSetValue, db);
    return Resu;
}

bool TdbTool::chgValue(DataSet *db, const QString &Felder)
{
    lFelder = candidates(db, Felder, u"s,n,b,d"_s);
    tabChgValue->fill(lFelder);
    run(tabChgValue, db);
    return Resu;
}

bool TdbTool::getField(DataSet *db)
{
    lFelder = candidates(db, QString(), QString());
    tabField->fill(lFelder);
    run(tabField, db);
    return Resu && !Field.isEmpty();
}

bool TdbTool::getField(const QString &Felder)
{
    lFelder = listEntries(Felder, u","_s);
    tabField->fill(lFelder);
    run(tabField, DBx);
    return Resu && !Field.isEmpty();
}

bool TdbTool::selField(const QString &f1, QString &F2)
{
    tabSelField->fill(listEntries(f1, u","_s));
    run(tabSelField, DBx);
    if (Resu)
        F2 = tabSelField->checkedEntries();
    return Resu;
}

bool TdbTool::selField(DataSet *db, QString &F2)
{
    return selField(candidates(db, QString(), QString()).join(u','), F2);
}

bool TdbTool::selFields(const QString &f1, DataSet *db2, const QString &df)
{
    const QString separator = DetectSeparator(f1);
    // Read as the import reads its header: "Name";"Ort" names Name and Ort.
    DelimitedRecord header(separator);
    header.start(f1);
    QStringList sources;
    for (qsizetype i = 0; i < header.size(); ++i)
        sources.append(header.value(i).toString().trimmed());
    const QString targetList = df.isEmpty() ? FieldListText(db2, QString()) : df;
    tabSelFields->fill(sources, listEntries(targetList, DetectSeparator(targetList)), separator);
    run(tabSelFields, db2);
    return Resu;
}

bool TdbTool::selFields(DataSet *db1, DataSet *db2, const QString &df)
{
    return selFields(candidates(db1, QString(), QString()).join(u','), db2, df);
}

int TdbTool::DBExport(DataSet *db, const QString &ExportFelder)
{
    return RunExportDialog(*this, db, ExportFelder);
}

int TdbTool::DBImport(DataSet *db, const QString &Felder)
{
    return RunImportDialog(*this, db, Felder);
}

void TdbTool::ExportToExcel(DataSet *ds, const QString &Felder)
{
    FileName = RunSpreadsheetExport(ds, Felder);
}

bool TdbTool::Memo(DataSet *db, const QString &F, bool ReadOnly)
{
    Resu = false;
    Ok = false;
    FileName.clear();
    Fieldx = F;
    // An empty name would be the first field, the record's number.
    if (F.trimmed().isEmpty() || !FieldBySpec(db, F)) {
        ShowError(u"Das Feld '%1' gibt es in der Tabelle nicht."_s.arg(F), LineMarks::Keep);
        return false;
    }
    tabMemo->bind(db, F, ReadOnly);
    run(tabMemo, db);
    if (tabMemo->unbind(Ok))
        Resu = true;
    return Resu;
}

bool TdbTool::Image(DataSet *db, const QString &F, const QString &Datei)
{
    Resu = false;
    Ok = false;
    FileName = Datei;
    tabImage->reset();
    Fieldx = F;
    Picture picture;
    FileExt = LoadPictureHook()(db, F, picture);
    if (picture.isEmpty() && BlobSize(db, F) > 0)
        return Blob(db, F, Datei);
    tabImage->setPicture(picture);
    tabImage->lImgName->setText(FileName.isEmpty() ? FileExt : QFileInfo(FileName).fileName());
    run(tabImage, db);
    if (tabImage->fileLoaded())
        FileExt = QFileInfo(FileName).suffix();
    FileExt.remove(u'.');
    const bool convert = tabImage->edImgJpg->isChecked();
    if (!Ok)
        Resu = false;
    else if (convert && FileExt.compare(u"jpg"_s, Qt::CaseInsensitive) != 0)
        Resu = true;
    if (Resu) {
        DBCmd(db, u"editadd"_s, DBErrRaise);
        Picture &shown = tabImage->picture();
        if (convert && !shown.isEmpty())
            SaveAsJpeg(shown, QString(), 100);
        SavePictureToBlob(shown, db, F);
    }
    return Resu;
}

bool TdbTool::Blob(DataSet *db, const QString &F, const QString &Datei)
{
    Resu = false;
    FileName = Datei;
    FileExt = QFileInfo(Datei).suffix();
    Fieldx = F;
    tabBlob->bind(db, F);
    run(tabBlob, db);
    FileExt = QFileInfo(FileName).suffix();
    return Resu;
}

bool TdbTool::SQL(const QString &s)
{
    Resu = false;
    Ok = false;
    FileName.clear();
    tabSQL->mSQL->setPlainText(s);
    run(tabSQL, DBx);
    return Resu;
}

QString TdbTool::SQLText() const
{
    return tabSQL->mSQL->toPlainText();
}

int TdbTool::RunSQL(TADOLib &lib, const QString &s)
{
    SQL(s);
    if (!Ok || SQLText().trimmed().isEmpty())
        return -1;
    try {
        const int affected = lib.ExecUserSQL(SQLText());
        ShowMsg(TranslateText(u"TdbTool.i_sql_done"_s, u"Ausgeführt: %1 Datensätze betroffen."_s).arg(qMax(affected, 0)),
                u"i"_s);
        return affected;
    } catch (const DatabaseError &error) {
        ShowMsg(TranslateText(u"TdbTool.e_sql"_s, u"Die Anweisung wurde nicht ausgeführt: %1"_s)
                    .arg(QString::fromUtf8(error.what())),
                u"e"_s);
        return -1;
    }
}

bool TdbTool::Dok(DataSet *db, const QString &Typ, const QString &Felder)
{
    DBx = db;
    Fields = Felder;
    QStringList lines;
    const QString type = Typ.toLower();
    if (type == u"l") {
        DBRecordSheet(db, lines, Fields, 0, 90);
    } else if (type == u"recdok") {
        DBTableDoc(*db, lines, u"doc"_s);
    } else if (type == u"rep") {
        for (const QString &mode : {u"doc"_s, QString(), u"crea"_s})
            DBTableDoc(*db, lines, mode);
    } else if (type == u"csv") {
        DBExportLines(db, lines, Fields, u";"_s, 0, true);
    } else if (type == u"htmltab") {
        lines.append(u"<html><body>"_s);
        DBExportHtmlTable(db, lines, Fields, 0);
        lines.append(u"</body></html>"_s);
    }
    return Dok(lines);
}

bool TdbTool::Dok(const QStringList &Strings)
{
    tabDok->setLines(Strings);
    run(tabDok, DBx);
    return Resu;
}

bool TdbTool::Dok(const QString &s)
{
    return Dok(TextLines(s));
}
