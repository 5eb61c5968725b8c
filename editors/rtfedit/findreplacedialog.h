#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The modeless find and replace window of a text box. A search that finds
// nothing says so through the interaction.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    FindReplaceDialog(QTextEdit *editor, QWidget *parent);

    // Shows the window for finding only, or for finding and replacing.
    void start(bool replace);

    QLineEdit *findText() const { return m_find; }
    QLineEdit *replaceText() const { return m_replace; }
    QCheckBox *matchCase() const { return m_case; }
    QCheckBox *wholeWord() const { return m_word; }

    void findNextClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    QTextDocument::FindFlags flags() const;
    void notFound();

    QTextEdit *m_editor;
    QLineEdit *m_find;
    QLabel *m_replaceLabel;
    QLineEdit *m_replace;
    QCheckBox *m_case;
    QCheckBox *m_word;
    QPushButton *m_findNext;
    QPushButton *m_replaceOne;
    QPushButton *m_replaceAll;
};
