#include "editors/textedit/searchdialog.h"

#include "foundation/interaction.h"
#include "foundation/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSearchDialog::TSearchDialog(Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setWindowTitle(mode == Mode::Find ? QStringLiteral("Suchen") : QStringLiteral("Ersetzen"));
    setModal(false);

    auto *fields = new QFormLayout;
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("eSearch"));
    fields->addRow(QStringLiteral("Suchen &nach:"), m_searchText);
    if (mode == Mode::Replace) {
        m_replaceText = new QLineEdit(this);
        m_replaceText->setObjectName(QStringLiteral("eReplace"));
        fields->addRow(QStringLiteral("Ersetzen &durch:"), m_replaceText);
    }

    m_wholeWord = new QCheckBox(QStringLiteral("Nur &ganzes Wort suchen"), this);
    m_matchCase = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung"), this);
    auto *optionRow = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_matchCase);
    optionRow->addLayout(checks);
    if (mode == Mode::Find) {
        auto *direction = new QGroupBox(QStringLiteral("Richtung"), this);
        m_backward = new QRadioButton(QStringLiteral("Nach &oben"), direction);
        auto *forward = new QRadioButton(QStringLiteral("Nach &unten"), direction);
        forward->setChecked(true);
        auto *directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(m_backward);
        directionLayout->addWidget(forward);
        optionRow->addWidget(direction);
    }

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_findNext = buttons->addButton(QStringLiteral("&Weitersuchen"), QDialogButtonBox::ActionRole);
    m_findNext->setDefault(true);
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit findRequested(options()); });
    if (mode == Mode::Replace) {
        m_replace = buttons->addButton(QStringLiteral("&Ersetzen"), QDialogButtonBox::ActionRole);
        m_replaceAll =
            buttons->addButton(QStringLiteral("&Alle ersetzen"), QDialogButtonBox::ActionRole);
        connect(m_replace, &QPushButton::clicked, this,
                [this] { emit replaceRequested(options(), replacement()); });
        connect(m_replaceAll, &QPushButton::clicked, this,
                [this] { emit replaceAllRequested(options(), replacement()); });
    }
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionRow);
    left->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buttons);

    connect(m_searchText, &QLineEdit::textChanged, this, &TSearchDialog::updateButtons);
    updateButtons();
}

SearchOptions TSearchDialog::options() const
{
    SearchOptions result;
    result.text = m_searchText->text();
    result.matchCase = m_matchCase->isChecked();
    result.wholeWord = m_wholeWord->isChecked();
    result.backward = m_backward && m_backward->isChecked();
    return result;
}

QString TSearchDialog::replacement() const
{
    return m_replaceText ? m_replaceText->text() : QString();
}

void TSearchDialog::setSearchText(const QString &text)
{
    m_searchText->setText(text);
    m_searchText->selectAll();
}

void TSearchDialog::updateButtons()
{
    const bool hasText = !m_searchText->text().isEmpty();
    for (QPushButton *button : {m_findNext, m_replace, m_replaceAll}) {
        if (button)
            button->setEnabled(hasText);
    }
}

void ReportTextNotFound(const QString &searchText)
{
    MsgDialog(QStringLiteral("Text nicht gefunden: \"%1\"").arg(searchText),
              Interaction::DialogType::Information, Interaction::Ok, LineMarks::Keep);
}
