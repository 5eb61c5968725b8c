#include "database_ui/tool/filterpage.h"

#include "database_ui/tool/dbtool.h"

#include "database/dataset/field.h"
#include "database/dbmod/filterconditions.h"
#include "foundation/history.h"
#include "foundation/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FilterPage::FilterPage(TdbTool &tool) : ToolPage(tool, u"tabFilter"_s, u"Filtern"_s, {560, 260})
{
    FilterStr = new QPlainTextEdit(this);
    FilterStr->setObjectName(u"FilterStr"_s);
    FilterStr->setReadOnly(true);
    FilterStr->setMaximumHeight(70);
    edAnd2 = comboBox(u"edAnd2"_s, false);
    edAnd3 = comboBox(u"edAnd3"_s, false);
    auto *grid = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        const QString number = QString::number(row + 1);
        edFeld[row] = comboBox(u"edFeld"_s + number);
        edVer[row] = comboBox(u"edVer"_s + number, false);
        edVer[row]->addItems({u"="_s, u"<"_s, u">"_s, u"<="_s, u">="_s, u"<>"_s});
        edWert[row] = comboBox(u"edWert"_s + number);
        if (row > 0) {
            QComboBox *join = row == 1 ? edAnd2 : edAnd3;
            join->addItems({u"or"_s, u"and"_s});
            grid->addWidget(join, row, 0);
            connect(join, &QComboBox::currentTextChanged, this, &FilterPage::mkFilterx);
        }
        grid->addWidget(edFeld[row], row, 1);
        grid->addWidget(edVer[row], row, 2);
        grid->addWidget(edWert[row], row, 3);
        for (QComboBox *box : {edFeld[row], edVer[row], edWert[row]})
            connect(box, &QComboBox::currentTextChanged, this, &FilterPage::mkFilterx);
    }
    btSetFilter = defaultButton(u"btSetFilter"_s, u"&Filter setzen"_s);
    btClearFilter = button(u"btClearFilter"_s, u"Filter &aufheben"_s);
    btCancel = cancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FilterStr);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttonRow({btSetFilter, btClearFilter, btCancel}));

    whenClicked(btSetFilter, [this] { setFilter(); });
    whenClicked(btClearFilter, [this] { clearFilter(); });
}

void FilterPage::fill(const QStringList &candidates)
{
    for (QComboBox *box : edFeld)
        FillFieldBox(box, candidates, box->currentText());
    mkFilterx();
}

void FilterPage::mkFilterx()
{
    QString filter;
    for (int row = 0; row < 3; ++row) {
        const QString condition = MakeFilterCond(m_tool.DBx, edFeld[row]->currentText(), edVer[row]->currentText(),
                                                 edWert[row]->currentText(), m_tool.SQLDialect);
        if (condition.isEmpty())
            continue;
        if (!filter.isEmpty())
            filter += u' ' + (row == 1 ? edAnd2 : edAnd3)->currentText() + u" \n"_s;
        filter += condition;
    }
    FilterStr->setPlainText(filter);
}

QString FilterPage::filterText() const
{
    return FilterStr->toPlainText();
}

void FilterPage::setFilter()
{
    // A value no condition can be made of is said, not left out of the filter.
    for (int row = 0; row < 3; ++row) {
        const QString field = edFeld[row]->currentText();
        const QString value = edWert[row]->currentText();
        if (!field.isEmpty() && !value.isEmpty()
            && MakeFilterCond(m_tool.DBx, field, edVer[row]->currentText(), value, m_tool.SQLDialect).isEmpty()) {
            ShowError(InvalidValueText(value, field), LineMarks::Keep);
            return;
        }
    }
    mkFilterx();
    QStringList history;
    for (int i = 0; i < edWert[0]->count(); ++i)
        history.append(edWert[0]->itemText(i));
    // Row 3 first, so that row 1 ends on top.
    for (int row = 2; row >= 0; --row)
        AddToHistory(edWert[row]->currentText(), history, QString(), 0, 0);
    for (QComboBox *box : edWert) {
        const QSignalBlocker quiet(box);
        FillFieldBox(box, history, box->currentText());
    }
    m_tool.Resu = true;
    m_tool.accept();
}

void FilterPage::clearFilter()
{
    FilterStr->clear();
    m_tool.Resu = true;
    m_tool.accept();
}
