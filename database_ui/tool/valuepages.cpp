#include "database_ui/tool/valuepages.h"

#include "database_ui/tool/dbtool.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/bulkchanges.h"
#include "database/engines/databaseerror.h"
#include "foundation/messages.h"
#include "foundation/widgets/windowhelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

bool ConfirmAllRecords()
{
    return AskYesNo(TranslateText(u"TdbTool.q_set_val_rec"_s, u"Werte für alle gefilterte Datensätze setzen?"_s));
}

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
    if (field.isEmpty())
        return;
    // The value goes in as typed, ";" and "=" included, a number as the user means it.
    QVariant value = eValueSetV->currentText();
    const Field *target = m_tool.DBx ? m_tool.DBx->findField(field) : nullptr;
    if (target && (isNumericType(target->type()) || target->type() == FieldType::Boolean)) {
        try {
            value = target->typedValue(value.toString());
        } catch (const DatabaseError &error) {
            ShowError(error.message(), LineMarks::Keep);
            return;
        }
    }
    if (!ConfirmAllRecords())
        return;
    DBSetValue(m_tool.DBx, field, value, 0);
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
    if (field.isEmpty() || !ConfirmAllRecords())
        return;
    DBReplaceText(m_tool.DBx, field, eValueChgOld->currentText(), eValueChgNew->currentText(), rbPart->isChecked(), 0);
    m_tool.Resu = true;
    AddToHistory(eValueChgOld, QString(), 0, 0);
    AddToHistory(eValueChgNew, QString(), 0, 0);
    m_tool.accept();
}
