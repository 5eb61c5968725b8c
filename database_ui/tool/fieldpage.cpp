#include "database_ui/tool/fieldpage.h"

#include "database_ui/tool/dbtool.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FieldPage::FieldPage(TdbTool &tool) : ToolPage(tool, u"tabField"_s, u"Feld"_s, {300, 90})
{
    edField = comboBox(u"edField"_s, false);
    btOk = defaultButton(u"btOk"_s, u"OK"_s);
    btCancel = cancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edField);
    layout->addStretch();
    layout->addLayout(buttonRow({btOk, btCancel}));
    whenClicked(btOk, [this] {
        m_tool.Field = edField->currentText();
        m_tool.Resu = true;
        m_tool.accept();
    });
}

void FieldPage::fill(const QStringList &candidates)
{
    edField->clear();
    edField->addItems(candidates);
}
