#pragma once

#include "editors/textedit/textsearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modeless find dialog and, with a replacement box and its buttons, the
// replace dialog. It only collects the search; the owner carries it out.
class TSearchDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Find, Replace };

    TSearchDialog(Mode mode, QWidget *parent);

    Mode mode() const { return m_mode; }
    SearchOptions options() const;
    QString replacement() const;
    void setSearchText(const QString &text);

signals:
    void findRequested(const SearchOptions &options);
    void replaceRequested(const SearchOptions &options, const QString &replacement);
    void replaceAllRequested(const SearchOptions &options, const QString &replacement);

private:
    void updateButtons();

    Mode m_mode;
    QLineEdit *m_searchText = nullptr;
    QLineEdit *m_replaceText = nullptr;
    QCheckBox *m_wholeWord = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QRadioButton *m_backward = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_replaceAll = nullptr;
};

// Tells the user that a search found nothing, with the search text as typed.
void ReportTextNotFound(const QString &searchText);
