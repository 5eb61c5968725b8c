#include "database_ui/tool/selfieldspage.h"

#include "database_ui/tool/dbtool.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString Arrow = QStringLiteral("->");

QListWidget *sortedList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSortingEnabled(true);
    return list;
}

// The row of the item with text (without regard to case), -1 when none.
int rowOf(const QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

} // namespace

SelFieldsPage::SelFieldsPage(TdbTool &tool) : ToolPage(tool, u"tabSelFields"_s, u"Felder"_s, {560, 330})
{
    List1 = sortedList(this, u"List1"_s);
    List2 = sortedList(this, u"List2"_s);
    ListX = sortedList(this, u"ListX"_s);
    btListCon = button(u"btListCon"_s, u"--><--"_s);
    btListDisCon = button(u"btListDisCon"_s, u"<-- | -->"_s);
    btListxAuto = button(u"btListxAuto"_s, u"> auto <"_s);
    btOk = defaultButton(u"btOk"_s, u"OK"_s);
    btCancel = cancelButton();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Quelle (Felder)"_s, this), 0, 0);
    grid->addWidget(new QLabel(u"Ziel (Felder)"_s, this), 0, 1);
    grid->addWidget(List1, 1, 0);
    grid->addWidget(List2, 1, 1);
    grid->addWidget(ListX, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({btListCon, btListDisCon, btListxAuto, btOk, btCancel}));

    whenClicked(btListCon, [this] { connectSelected(); });
    whenClicked(btListDisCon, [this] { disconnectSelected(); });
    whenClicked(btListxAuto, [this] { autoConnect(); });
    whenClicked(btOk, [this] {
        m_tool.Fields = mapping();
        m_tool.Resu = true;
        m_tool.accept();
    });
}

void SelFieldsPage::fill(const QStringList &sources, const QStringList &targets, const QString &separator)
{
    m_separator = separator;
    List3 = sources;
    List1->clear();
    List1->addItems(sources);
    List2->clear();
    List2->addItems(targets);
    ListX->clear();
    autoConnect();
}

void SelFieldsPage::connectSelected()
{
    QListWidgetItem *source = List1->currentItem();
    QListWidgetItem *target = List2->currentItem();
    if (!source || !target)
        return;
    ListX->addItem(source->text() + Arrow + target->text());
    delete source;
    delete target;
}

void SelFieldsPage::unpair(int row)
{
    QListWidgetItem *pair = ListX->takeItem(row);
    const QString text = pair->text();
    const qsizetype arrow = text.indexOf(Arrow);
    List1->addItem(text.left(arrow));
    List2->addItem(text.mid(arrow + Arrow.size()));
    delete pair;
}

void SelFieldsPage::disconnectSelected()
{
    const int row = ListX->currentRow();
    if (row >= 0)
        unpair(row);
}

void SelFieldsPage::autoConnect()
{
    while (ListX->count() > 0)
        unpair(0);
    for (auto source = List3.crbegin(); source != List3.crend(); ++source) {
        const int from = rowOf(List1, *source);
        const int to = rowOf(List2, *source);
        if (from < 0 || to < 0)
            continue;
        ListX->addItem(List1->item(from)->text() + Arrow + List2->item(to)->text());
        delete List1->takeItem(from);
        delete List2->takeItem(to);
    }
}

QString SelFieldsPage::mapping() const
{
    QStringList entries;
    for (const QString &source : List3) {
        QString entry;
        for (int row = 0; row < ListX->count(); ++row) {
            const QString pair = ListX->item(row)->text();
            if (pair.left(pair.indexOf(Arrow)) == source) {
                entry = pair;
                break;
            }
        }
        entries.append(entry);
    }
    return entries.join(m_separator);
}
