#include "database_ui/tool/valuepages.h"

#include "database_ui/tool/dbtool.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/bulkchanges.h"
#include "database/dbmod/dbstate.h"
#include "database/engines/databaseerror.h"
#include "foundation/messages.h"
#include "foundation/widgets/windowhelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

bool ConfirmAllRecords()
{
    return AskYesNo(TranslateText(u"TdbTool.q_set_val_rec"_s, u"Werte für alle gefilterte Datensätze setzen?"_s));
}

namespace {

// The field named on a page; says so and gives null when the dataset has none of that name.
const Field *namedField(DataSet *dataSet, const QString &name)
{
    const Field *field = dataSet && !name.trimmed().isEmpty() ? dataSet->findField(name) : nullptr;
    if (!field)
        ShowError(u"Das Feld '%1' gibt es in der Tabelle nicht."_s.arg(name), LineMarks::Keep);
    return field;
}

// Runs a change over every record shown and says how many it changed, with
// the records that refused it and why.
void changeAll(DataSet *dataSet, const std::function<int()> &change)
{
    // The question before may have outlived the dataset.
    if (!dataSet)
        return;
    const int records = dataSet->recordCount();
    DBErrorList().clear();
    const int changed = change();
    QStringList lines{u"%1 von %2 Datensätzen geändert."_s.arg(changed).arg(records)};
    constexpr int Shown = 20;
    lines += DBErrorList().mid(0, Shown);
    if (DBErrorList().size() > Shown)
        lines.append(u"… und %1 weitere."_s.arg(DBErrorList().size() - Shown));
    ShowMsg(lines.join(u'\n'), DBErrorList().isEmpty() ? u"i"_s : u"w"_s, LineMarks::Keep);
}

} // namespace

SetValuePage::SetValuePage(TdbTool &tool) : ToolPage(tool, u"tabSetValue"_s, u"Werte setzen"_s, {400, 130})
{
    eFieldSetV = comboBox(u"eFieldSetV"_s);
    eValueSetV = comboBox(u"eValueSetV"_s);
    btOk = defaultButton(u"btOk"_s, u"OK"_s);
    btCancel = cancelButton();
    auto *form = new QFormLayout;
    form->addRow(u"Feld:"_s, eFieldSetV);
    form->addRow(u"Wert:"_s, eValueSetV);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttonRow({btOk, btCancel}));
    whenClicked(btOk, [this] { ok(); });
}

void SetValuePage::fill(const QStringList &candidates)
{
    FillFieldBox(eFieldSetV, candidates, eFieldSetV->currentText());
    eValueSetV->setEditText(QString());
}

void SetValuePage::ok()
{
    const QString field = eFieldSetV->currentText();
    const Field *target = namedField(m_tool.DBx, field);
    if (!target)
        return;
    // The value goes in as typed, ";" and "=" included, a number as the user means it.
    QVariant value = eValueSetV->currentText();
    if (isNumericType(target->type()) || target->type() == FieldType::Boolean) {
        try {
            value = target->typedValue(value.toString());
        } catch (const DatabaseError &error) {
            ShowError(error.message(), LineMarks::Keep);
            return;
        }
    }
    if (!ConfirmAllRecords())
        return;
    changeAll(m_tool.DBx, [&] { return DBSetValue(m_tool.DBx, field, value, 0); });
    m_tool.Resu = true;
    AddToHistory(eValueSetV, QString(), 0, 0);
    m_tool.accept();
}

ChgValuePage::ChgValuePage(TdbTool &tool) : ToolPage(tool, u"tabChgValue"_s, u"Werte ersetzen"_s, {400, 220})
{
    eFieldChgV = comboBox(u"eFieldChgV"_s);
    eValueChgOld = comboBox(u"eValueChgOld"_s);
    eValueChgNew = comboBox(u"eValueChgNew"_s);
    auto *change = new QGroupBox(u"Change"_s, this);
    change->setObjectName(u"Change"_s);
    rbWhole = new QRadioButton(u"ganzer Text (volltext)"_s, change);
    rbPart = new QRadioButton(u"ein Teil (substring)"_s, change);
    rbPart->setChecked(true);
    auto *choices = new QVBoxLayout(change);
    choices->addWidget(rbWhole);
    choices->addWidget(rbPart);
    btOk = defaultButton(u"btOk"_s, u"OK"_s);
    btCancel = cancelButton();
    auto *form = new QFormLayout;
    form->addRow(u"Feld:"_s, eFieldChgV);
    form->addRow(u"alter Wert:"_s, eValueChgOld);
    form->addRow(u"neuer Wert:"_s, eValueChgNew);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(change);
    layout->addStretch();
    layout->addLayout(buttonRow({btOk, btCancel}));
    whenClicked(btOk, [this] { ok(); });
}

void ChgValuePage::fill(const QStringList &candidates)
{
    FillFieldBox(eFieldChgV, candidates, eFieldChgV->currentText());
}

void ChgValuePage::ok()
{
    const QString field = eFieldChgV->currentText();
    if (!namedField(m_tool.DBx, field))
        return;
    if (rbPart->isChecked() && eValueChgOld->currentText().isEmpty()) {
        ShowError(u"Ein leerer alter Wert ist Teil jedes Textes; er kann nur als ganzer Text ersetzt werden."_s);
        return;
    }
    if (!ConfirmAllRecords())
        return;
    changeAll(m_tool.DBx, [&] {
        return DBReplaceText(m_tool.DBx, field, eValueChgOld->currentText(), eValueChgNew->currentText(),
                             rbPart->isChecked(), 0);
    });
    m_tool.Resu = true;
    AddToHistory(eValueChgOld, QString(), 0, 0);
    AddToHistory(eValueChgNew, QString(), 0, 0);
    m_tool.accept();
}
