#include "editors/rtfedit/findreplacedialog.h"

#include "editors/rtfedit/textsearch.h"
#include "foundation/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(QTextEdit *editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_find(new QLineEdit(this))
    , m_replaceLabel(new QLabel(QStringLiteral("Ersetzen &durch:"), this))
    , m_replace(new QLineEdit(this))
    , m_case(new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung"), this))
    , m_word(new QCheckBox(QStringLiteral("Nur &ganzes Wort"), this))
    , m_findNext(new QPushButton(QStringLiteral("&Weitersuchen"), this))
    , m_replaceOne(new QPushButton(QStringLiteral("&Ersetzen"), this))
    , m_replaceAll(new QPushButton(QStringLiteral("&Alle ersetzen"), this))
{
    setModal(false);
    auto *findLabel = new QLabel(QStringLiteral("&Suchen nach:"), this);
    findLabel->setBuddy(m_find);
    m_replaceLabel->setBuddy(m_replace);

    auto *fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(m_replace, 1, 1);
    fields->addWidget(m_case, 2, 0, 1, 2);
    fields->addWidget(m_word, 3, 0, 1, 2);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(m_findNext, QDialogButtonBox::ActionRole);
    buttons->addButton(m_replaceOne, QDialogButtonBox::ActionRole);
    buttons->addButton(m_replaceAll, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    m_findNext->setDefault(true);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::findNextClicked);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindReplaceDialog::replaceClicked);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FindReplaceDialog::start(bool replace)
{
    setWindowTitle(replace ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
    for (QWidget *part : {static_cast<QWidget *>(m_replaceLabel), static_cast<QWidget *>(m_replace),
                          static_cast<QWidget *>(m_replaceOne), static_cast<QWidget *>(m_replaceAll)})
        part->setVisible(replace);
    const QString selected = m_editor->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        m_find->setText(selected);
    show();
    raise();
    activateWindow();
    m_find->setFocus();
    m_find->selectAll();
}

QTextDocument::FindFlags FindReplaceDialog::flags() const
{
    QTextDocument::FindFlags result;
    if (m_case->isChecked())
        result |= QTextDocument::FindCaseSensitively;
    if (m_word->isChecked())
        result |= QTextDocument::FindWholeWords;
    return result;
}

void FindReplaceDialog::notFound()
{
    ShowMsg(QStringLiteral("Suchbegriff \"%1\" nicht gefunden.").arg(m_find->text()), QStringLiteral("i"));
}

void FindReplaceDialog::findNextClicked()
{
    if (!TextSearch::findNext(m_editor, m_find->text(), flags()))
        notFound();
}

void FindReplaceDialog::replaceClicked()
{
    if (!TextSearch::replaceNext(m_editor, m_find->text(), m_replace->text(), flags()))
        notFound();
}

void FindReplaceDialog::replaceAllClicked()
{
    if (TextSearch::replaceAll(m_editor, m_find->text(), m_replace->text(), flags()) == 0)
        notFound();
}
