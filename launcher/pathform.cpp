#include "launcher/pathform.h"

#include "foundation/interaction.h"
#include "foundation/widgets/dockform.h"
#include "foundation/widgets/guarded.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TPathForm::TPathForm(QWidget *parent)
    : QDialog(parent),
      m_title(new QLabel(this)),
      m_folder(new QLineEdit(this)),
      m_browse(new QToolButton(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Abbrechen"), this))
{
    setObjectName(QStringLiteral("PathForm"));
    setWindowTitle(QStringLiteral("Ordner"));
    m_title->setObjectName(QStringLiteral("lTitel"));
    m_folder->setObjectName(QStringLiteral("eOrdner"));
    m_ok->setObjectName(QStringLiteral("btOk"));
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_browse->setText(QStringLiteral("…"));
    m_browse->setToolTip(QStringLiteral("Ordner wählen"));
    m_ok->setDefault(true);

    auto *row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(m_browse);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(420, 130);

    // Only OK confirms; closing the window or Escape cancel.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browse, &QToolButton::clicked, this, Guarded([this] { browse(); }));
}

void TPathForm::browse()
{
    const QString start = m_folder->text().isEmpty() ? m_lastFolder : m_folder->text();
    const QString chosen = interaction().folderName(windowTitle(), start);
    if (chosen.isEmpty())
        return;
    m_folder->setText(chosen);
    m_lastFolder = chosen;
}

int TPathForm::exec(const QString &t, QString &path)
{
    m_title->setText(t);
    m_folder->setText(path);
    m_lastFolder = path;
    if (QWidget *main = MainForm(); main && main->isVisible())
        move(main->frameGeometry().center() - rect().center());
    if (QDialog::exec() != QDialog::Accepted)
        return 0;
    QString chosen = m_folder->text().trimmed();
    if (chosen.isEmpty())
        return 0;
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    path = chosen;
    return 1;
}
