#pragma once

#include "database/dataset/dataset.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <initializer_list>

class BlobPage;
class ChgValuePage;
class DokPage;
class FieldFilterPage;
class FieldPage;
class FilterPage;
class ImagePage;
class MemoPage;
class QTabWidget;
class SearchPage;
class SelFieldPage;
class SelFieldsPage;
class SetValuePage;
class SortPage;
class SqlPage;
class TADOLib;
class ToolPage;

// The tool dialog of the database screens: every small tool is a page, and
// each operation shows its page alone, fills it for a dataset and a field
// list (empty for all fields), runs it modally and reports the outcome. One
// instance serves the whole run, so the pages keep their texts and histories
// between calls.
class TdbTool : public QDialog
{
    Q_OBJECT

public:
    explicit TdbTool(QWidget *parent = nullptr);
    ~TdbTool() override;

    void Search(DataSet *db, const QString &Felder, const QString &Feld);
    // True when a filter was set or removed.
    bool SearchFilter(DataSet *db, const QString &Felder, const QString &Feld);
    bool FieldFilter(DataSet *db, const QString &Felder, const QString &Feld);
    // True when the user confirmed the page; with setFilter the dataset takes
    // the filter, or gets FilterOld back when it refuses it.
    bool Filter(DataSet *db, const QString &Felder, bool setFilter, const QString &SQLDialect);
    // True on OK; the order in SortStr, for the caller to apply.
    bool Sort(DataSet *db, const QString &Felder, int ct);
    bool setValue(DataSet *db, const QString &Felder);
    bool chgValue(DataSet *db, const QString &Felder);
    // True on OK with a field chosen; the field in Field.
    bool getField(DataSet *db);
    bool getField(const QString &Felder);

    // Field choice from the comma list f1: true on OK, F2 the checked entries.
    bool selField(const QString &f1, QString &F2);
    bool selField(DataSet *db, QString &F2);
    // Mapping of a header line (or db1's fields) to the fields df of db2 (all
    // when empty): true on OK, the mapping in Fields.
    bool selFields(const QString &f1, DataSet *db2, const QString &df);
    bool selFields(DataSet *db1, DataSet *db2, const QString &df);
    // The export and import dialogs; the number of records moved, 0 when cancelled.
    int DBExport(DataSet *db, const QString &ExportFelder);
    int DBImport(DataSet *db, const QString &Felder);
    // Writes the dataset to a workbook and opens it with the desktop's program.
    void ExportToExcel(DataSet *ds, const QString &Felder);

    // Edits the memo field F of the current record: true when OK was pressed after a change.
    bool Memo(DataSet *db, const QString &F, bool ReadOnly);
    // Shows and edits the picture field F: true when the picture was stored.
    // A content that is no readable picture opens the binary page instead.
    bool Image(DataSet *db, const QString &F, const QString &Datei);
    // Shows and edits the binary field F: true when it was loaded or cleared.
    bool Blob(DataSet *db, const QString &F, const QString &Datei);
    // Shows the SQL text s for editing: true when a file was loaded; the
    // text in SQLText(), Ok tells whether OK was pressed.
    bool SQL(const QString &s);
    QString SQLText() const;
    // The SQL page, then on OK the text run as the user's own statement on
    // lib's connection: the records affected; -1 when not run (or not reported).
    int RunSQL(TADOLib &lib, const QString &s);

    // The document page: lines made from the dataset ("l", "recdok", "rep",
    // "csv", "htmltab"), given lines, or the lines of a text.
    bool Dok(DataSet *db, const QString &Typ, const QString &Felder);
    bool Dok(const QStringList &Strings);
    bool Dok(const QString &s);

    // The candidates of Felder whose type letter (numbers as "n") is in the
    // comma list types; every field for empty types.
    static QStringList candidates(DataSet *db, const QString &Felder, const QString &types);

    QTabWidget *PageControl;
    SearchPage *tabSearch;
    FieldFilterPage *tabFieldFilter;
    FilterPage *tabFilter;
    SortPage *tabSort;
    SetValuePage *tabSetValue;
    ChgValuePage *tabChgValue;
    FieldPage *tabField;
    SelFieldPage *tabSelField;
    SelFieldsPage *tabSelFields;
    MemoPage *tabMemo;
    ImagePage *tabImage;
    BlobPage *tabBlob;
    SqlPage *tabSQL;
    DokPage *tabDok;

    // Null once the dataset is gone, which a page's own modal loop may see.
    QPointer<DataSet> DBx;
    QStringList lFelder;
    QString FilterOld;
    QString SortStr;
    QString Fields;
    QString Field;
    QString SQLDialect;
    // The field of the memo, picture and binary pages.
    QString Fieldx;
    // The file last loaded or saved; after ExportToExcel the workbook written.
    QString FileName;
    // Its extension without ".".
    QString FileExt;
    // The binary field's size in bytes.
    int Size = 0;
    bool Resu = false;
    bool Ok = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows page (with the tabs of also) sized by its marker and runs the dialog.
    void run(ToolPage *page, DataSet *db, std::initializer_list<ToolPage *> also = {});
    void preparePage(ToolPage *page, DataSet *db, std::initializer_list<ToolPage *> also);
};
