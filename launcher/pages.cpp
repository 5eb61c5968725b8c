#include "launcher/pages.h"

#include <QLabel>
#include <QVBoxLayout>

THomeForm::THomeForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeForm"));
}

TResForm::TResForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ResForm"));
    setWindowFlag(Qt::Window);
}

PlaceholderPage::PlaceholderPage(const QString &module, QWidget *parent)
    : QWidget(parent), m_module(module)
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(module, this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto *note = new QLabel(QStringLiteral("Dieses Modul ist noch in Arbeit und folgt mit einer der nächsten Versionen."),
                            this);
    note->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch();
}
