#pragma once

#include "database_ui/datasource/tdatasource.h"
#include "editors/rtfedit/rtfform.h"

class DataSet;
class Field;
class RichTextLink;

// The RTF editor bound to one field of a dataset's current record. Callers
// bind it with setDb and dock it, or edit a field modally with exec. The
// file commands move the field's stored content; nothing asks about
// unsaved changes, the record is the document.
class TDBRtfForm : public TRtfForm
{
    Q_OBJECT

public:
    explicit TDBRtfForm(QWidget *parent = nullptr);

    TDataSource DBx;
    RichTextLink &editorLink() const { return *m_link; }

    void setDb(DataSet *ds, const QString &Feld);
    // "int" hides open, save and close (the editor lives inside another
    // window), "ext" shows them again; other words change nothing.
    void setBt(const QString &bt);
    // Edits the field modally and posts the record: a text left empty or
    // blank leaves the field null.
    void exec(DataSet *ds, const QString &Feld);

    QAction *acNoFormat() const { return m_noFormat; }
    QAction *acWithFormat() const { return m_withFormat; }

    void FileNew() override;
    void FileOpen() override;
    void FileSave() override;
    void FileSaveAs() override;
    void FilesDropped(const QStringList &files) override;
    void RichEditChange() override;
    void DBxDataChange();
    void NoFormatExecute();
    void WithFormatExecute();

protected:
    void showEvent(QShowEvent *event) override;
    QString captionFor(const QString &fileName) const override;
    QString caretText(int line, int column) const override;

private:
    bool isEditing() const;
    void loadIntoField(const QString &fileName);
    // Stores a file's bytes into the field as its type holds them; false when refused.
    bool storeFileContent(Field &target, const QByteArray &bytes);

    RichTextLink *m_link;
    QAction *m_noFormat;
    QAction *m_withFormat;
};
