#include "database_ui/tool/toolpage.h"

#include "database_ui/tool/dbtool.h"

#include "foundation/widgets/guarded.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ToolPage::ToolPage(TdbTool &tool, const QString &name, const QString &caption, QPoint marker, bool resizable)
    : m_tool(tool), m_caption(caption), m_marker(new QLabel(QStringLiteral("XX"), this)), m_resizable(resizable)
{
    setObjectName(name);
    m_marker->setObjectName(name + QStringLiteral("Marker"));
    m_marker->move(marker);
    m_marker->hide();
}

QComboBox *ToolPage::comboBox(const QString &name, bool editable)
{
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(160);
    return box;
}

QPushButton *ToolPage::button(const QString &name, const QString &text)
{
    auto *result = new QPushButton(text, this);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

QPushButton *ToolPage::defaultButton(const QString &name, const QString &text)
{
    QPushButton *result = button(name, text);
    result->setDefault(true);
    return result;
}

QPushButton *ToolPage::cancelButton()
{
    QPushButton *result = button(QStringLiteral("btCancel"), QStringLiteral("Abbrechen"));
    connect(result, &QPushButton::clicked, &m_tool, &QDialog::reject);
    return result;
}

QPushButton *ToolPage::okButton()
{
    QPushButton *result = defaultButton(QStringLiteral("btOk"), QStringLiteral("OK"));
    connect(result, &QPushButton::clicked, &m_tool, [this] {
        m_tool.Ok = true;
        m_tool.accept();
    });
    return result;
}

void ToolPage::whenClicked(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this, Guarded(std::move(handler)));
}

QHBoxLayout *ToolPage::buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *each : buttons)
        row->addWidget(each);
    return row;
}

void FillFieldBox(QComboBox *box, const QStringList &candidates, const QString &preset)
{
    box->clear();
    box->addItems(candidates);
    box->setEditText(preset);
}
