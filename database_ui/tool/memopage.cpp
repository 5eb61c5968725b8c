#include "database_ui/tool/memopage.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/pagefiles.h"

#include "database/dataset/dataset.h"
#include "database_ui/datasource/memoeditor.h"
#include "database/dbmod/dbcmd.h"
#include "database/engines/databaseerror.h"
#include "database/dbmod/fieldvalues.h"
#include "foundation/messages.h"
#include "foundation/textfile.h"
#include "foundation/texts.h"
#include "foundation/widgets/printlines.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

bool ConfirmDelete()
{
    return AskYesNo(TranslateText(u"q_delete"_s, u"Löschen?"_s));
}

MemoPage::MemoPage(TdbTool &tool) : ToolPage(tool, u"tabMemo"_s, u"Memo"_s, {560, 380}, true)
{
    dbMemo = new QPlainTextEdit(this);
    dbMemo->setObjectName(u"dbMemo"_s);
    dbMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    btPrint = button(u"btPrint"_s, u"&Drucken"_s);
    btLoad = button(u"btLoad"_s, u"&Laden.."_s);
    btDelete = button(u"btDelete"_s, u"&Löschen"_s);
    btSave = button(u"btSave"_s, u"&Speichern.."_s);
    btEditor = button(u"btEditor"_s, u"&Editor…"_s);
    btOk = okButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbMemo, 1);
    layout->addLayout(buttonRow({btPrint, btLoad, btDelete, btSave, btEditor, btOk}));

    whenClicked(btPrint, [this] { print(); });
    whenClicked(btLoad, [this] { load(); });
    whenClicked(btDelete, [this] { clearField(); });
    whenClicked(btSave, [this] { SaveLinesAs(TextLines(dbMemo->toPlainText())); });
    whenClicked(btEditor, [this] { openEditor(); });
}

void MemoPage::bind(DataSet *db, const QString &field, bool readOnly)
{
    m_dataSet = db;
    m_field = field;
    const QString stored = FieldAsText(db, field);
    // The editor shows line feeds only (it turns a lone CR into one too);
    // the field keeps the line ends it has.
    m_lineEnd = LineEndOf(stored);
    m_original = WithLineFeeds(stored);
    dbMemo->setPlainText(m_original);
    dbMemo->setReadOnly(readOnly);
    for (QPushButton *each : {btLoad, btDelete})
        each->setEnabled(!readOnly);
    btEditor->setVisible(memoEditor() != nullptr);
    btEditor->setEnabled(!readOnly);
}

bool MemoPage::unbind(bool confirmed)
{
    QString text = dbMemo->toPlainText();
    bool changed = !dbMemo->isReadOnly() && text != m_original;
    if (changed) {
        if (confirmed && text.trimmed().isEmpty())
            text.clear();
        // A text the field cannot take (longer than a varchar) is said and stores nothing.
        try {
            if (DBCmd(m_dataSet, u"editadd"_s))
                FieldBySpec(m_dataSet, m_field)->setValue(text.isEmpty() ? QVariant() : QVariant(text.replace(u'\n', m_lineEnd)));
        } catch (const DatabaseError &error) {
            ShowError(error.message(), LineMarks::Keep);
            changed = false;
        }
    }
    dbMemo->clear();
    m_dataSet = nullptr;
    return confirmed && changed;
}

void MemoPage::print()
{
    const QStringList lines = TextLines(dbMemo->toPlainText());
    if (ConfirmPrintLines(lines.size()))
        PrintLines(lines, u"Memo"_s, u"A"_s, 8, 0);
}

// The editor works on the page's text; the page writes it as any other edit.
void MemoPage::openEditor()
{
    QString text = dbMemo->toPlainText();
    if (memoEditor()->editText(text, m_field))
        dbMemo->setPlainText(text);
}

void MemoPage::load()
{
    const QString fileName = ChooseTextFile();
    if (fileName.isEmpty() || !DBCmd(m_dataSet, u"editadd"_s))
        return;
    dbMemo->setPlainText(ReadTextFile(fileName));
    m_tool.FileName = fileName;
    m_tool.Resu = true;
}

void MemoPage::clearField()
{
    if (!ConfirmDelete() || !DBCmd(m_dataSet, u"edit"_s))
        return;
    FieldBySpec(m_dataSet, m_field)->clear();
    dbMemo->clear();
    m_original.clear();
    m_tool.FileName.clear();
    m_tool.FileExt.clear();
    m_tool.Resu = true;
}
