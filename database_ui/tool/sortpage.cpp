#include "database_ui/tool/sortpage.h"

#include "database_ui/tool/dbtool.h"

#include "database/dataset/dataset.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SortPage::SortPage(TdbTool &tool) : ToolPage(tool, u"tabSort"_s, u"Sortieren"_s, {320, 170})
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        eSort[i] = comboBox(u"eSort"_s + QString::number(i + 1));
        layout->addWidget(eSort[i]);
    }
    btSort = defaultButton(u"btSort"_s, u"&Sortieren"_s);
    btCancel = cancelButton();
    layout->addStretch();
    layout->addLayout(buttonRow({btSort, btCancel}));
    whenClicked(btSort, [this] { sort(); });
}

void SortPage::fill(const QStringList &candidates, int count)
{
    for (int i = 0; i < 3; ++i) {
        FillFieldBox(eSort[i], QStringList{QString()} + candidates, eSort[i]->currentText());
        eSort[i]->setVisible(i == 0 || count > i);
    }
}

void SortPage::sort()
{
    // Empty boxes drop out.
    QStringList names;
    for (QComboBox *box : eSort) {
        if (box->isVisibleTo(this) && !box->currentText().isEmpty())
            names.append(box->currentText());
    }
    QString order = names.join(u',');
    // An in-memory table takes its index fields separated by ";".
    if (m_tool.DBx && m_tool.DBx->kind() == DataSet::Kind::Memory)
        order.replace(u',', u';');
    m_tool.SortStr = order;
    m_tool.Resu = true;
    m_tool.accept();
}
