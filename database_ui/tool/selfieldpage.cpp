#include "database_ui/tool/selfieldpage.h"

#include "database_ui/tool/dbtool.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SelFieldPage::SelFieldPage(TdbTool &tool) : ToolPage(tool, u"tabSelField"_s, u"Felder"_s, {300, 330})
{
    ListField = new QListWidget(this);
    ListField->setObjectName(u"ListField"_s);
    btSelAll = button(u"btSelAll"_s, u"alle"_s);
    btSelNon = button(u"btSelNon"_s, u"keine"_s);
    ToolButton20 = new QToolButton(this);
    ToolButton20->setObjectName(u"ToolButton20"_s);
    ToolButton20->setArrowType(Qt::UpArrow);
    ToolButton21 = new QToolButton(this);
    ToolButton21->setObjectName(u"ToolButton21"_s);
    ToolButton21->setArrowType(Qt::DownArrow);
    btOk = defaultButton(u"btOk"_s, u"OK"_s);
    btCancel = cancelButton();

    auto *side = new QVBoxLayout;
    for (QWidget *each : std::initializer_list<QWidget *>{btSelAll, btSelNon, ToolButton20, ToolButton21})
        side->addWidget(each);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(ListField);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Felder wählen"_s, this));
    layout->addLayout(middle);
    layout->addLayout(buttonRow({btOk, btCancel}));

    whenClicked(btSelAll, [this] { checkAll(true); });
    whenClicked(btSelNon, [this] { checkAll(false); });
    whenClicked(ToolButton20, [this] { moveEntry(-1); });
    whenClicked(ToolButton21, [this] { moveEntry(1); });
    whenClicked(btOk, [this] {
        m_tool.Resu = true;
        m_tool.accept();
    });
}

void SelFieldPage::fill(const QStringList &entries)
{
    ListField->clear();
    for (const QString &entry : entries) {
        auto *item = new QListWidgetItem(entry, ListField);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

QString SelFieldPage::checkedEntries() const
{
    QStringList checked;
    for (int row = 0; row < ListField->count(); ++row) {
        if (ListField->item(row)->checkState() == Qt::Checked)
            checked.append(ListField->item(row)->text());
    }
    return checked.join(u',');
}

void SelFieldPage::checkAll(bool checked)
{
    for (int row = 0; row < ListField->count(); ++row)
        ListField->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void SelFieldPage::moveEntry(int offset)
{
    const int row = ListField->currentRow();
    const int other = row + offset;
    if (row < 0 || other < 0 || other >= ListField->count())
        return;
    QListWidgetItem *item = ListField->takeItem(row);
    ListField->insertItem(other, item);
    ListField->setCurrentRow(other);
}
