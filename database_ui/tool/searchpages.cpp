#include "database_ui/tool/searchpages.h"

#include "database_ui/tool/dbtool.h"

#include "database/dataset/dataset.h"
#include "database/dbmod/filterconditions.h"
#include "database/dbmod/textsearch.h"
#include "foundation/messages.h"
#include "foundation/widgets/windowhelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SearchPage::SearchPage(TdbTool &tool) : ToolPage(tool, u"tabSearch"_s, u"Suchen"_s, {400, 150})
{
    eSuchFeld = comboBox(u"eSuchFeld"_s);
    eSuch = comboBox(u"eSuch"_s);
    cbExact = new QCheckBox(u"genaue Suche"_s, this);
    cbExact->setObjectName(u"cbExact"_s);
    btSearch = defaultButton(u"btSearch"_s, u"&Suchen"_s);
    btSearchPrior = button(u"btSearchPrior"_s, u"&Vorher suchen"_s);
    btSearchNext = button(u"btSearchNext"_s, u"&Nächster suchen"_s);
    btCancel = cancelButton();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Feld"_s, this), 0, 0);
    grid->addWidget(eSuchFeld, 0, 1);
    grid->addWidget(new QLabel(u"Wert"_s, this), 1, 0);
    grid->addWidget(eSuch, 1, 1);
    grid->addWidget(cbExact, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttonRow({btSearch, btSearchPrior, btSearchNext, btCancel}));

    whenClicked(btSearch, [this] { find(0); });
    whenClicked(btSearchPrior, [this] { find(-1); });
    whenClicked(btSearchNext, [this] { find(1); });
}

void SearchPage::fill(const QStringList &candidates, const QString &field)
{
    FillFieldBox(eSuchFeld, QStringList{u"*"_s} + candidates, field);
}

void SearchPage::find(int direction)
{
    const QString value = eSuch->currentText();
    if (value.isEmpty())
        return;
    // An empty field or "*" searches all fields.
    if (!DBFindText(m_tool.DBx, eSuchFeld->currentText() + u'=' + value, direction, cbExact->isChecked()))
        ShowMsg(QString(TranslateText(u"e_not_found"_s, u"Nicht gefunden"_s) + u" \""_s + value + u'"'), u"e"_s);
    AddToHistory(eSuch, QString(), 0, 0);
}

FieldFilterPage::FieldFilterPage(TdbTool &tool) : ToolPage(tool, u"tabFieldFilter"_s, u"Feld filtern"_s, {480, 150})
{
    edFField = comboBox(u"edFField"_s);
    eVerg = comboBox(u"eVerg"_s, false);
    eVerg->addItems({u"="_s, u"<"_s, u">"_s, u"<="_s, u">="_s, u"<>"_s});
    eFilter = comboBox(u"eFilter"_s);
    btSetFilter = defaultButton(u"btSetFilter"_s, u"&Filter setzen"_s);
    btAddFilter = button(u"btAddFilter"_s, u"Filter &erweitern"_s);
    btClearFilter = button(u"btClearFilter"_s, u"Filter &aufheben"_s);
    btCancel = cancelButton();

    auto *row = new QHBoxLayout;
    row->addWidget(edFField);
    row->addWidget(eVerg);
    row->addWidget(eFilter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
    layout->addLayout(buttonRow({btSetFilter, btAddFilter, btClearFilter, btCancel}));

    whenClicked(btSetFilter, [this] { setFilter(QString()); });
    whenClicked(btAddFilter, [this] { setFilter(u"+"_s); });
    whenClicked(btClearFilter, [this] { clearFilter(); });
}

void FieldFilterPage::fill(const QStringList &candidates, const QString &field)
{
    FillFieldBox(edFField, candidates, field);
}

void FieldFilterPage::setFilter(const QString &prefix)
{
    m_tool.Resu = DBFieldFilter(m_tool.DBx, edFField->currentText(),
                                prefix + eVerg->currentText() + eFilter->currentText());
    AddToHistory(eFilter, QString(), 0, 0);
    m_tool.accept();
}

void FieldFilterPage::clearFilter()
{
    DataSet *shown = m_tool.DBx;
    if (!shown)
        return;
    shown->setFilterText(QString());
    shown->setFiltered(false);
    m_tool.Resu = true;
    m_tool.accept();
}
