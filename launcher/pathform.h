#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Asks for a folder: a prompt, a folder edit with a browse button, OK and
// Cancel.
class TPathForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPathForm(QWidget *parent = nullptr);

    // 1 and the chosen folder (ending in "/") in path when the user confirmed
    // a non-empty folder; otherwise 0 and path unchanged.
    int exec(const QString &t, QString &path);

    QLabel *lTitel() const { return m_title; }
    QLineEdit *eOrdner() const { return m_folder; }
    QPushButton *btOk() const { return m_ok; }
    QPushButton *btCancel() const { return m_cancel; }

private:
    void browse();

    QLabel *m_title;
    QLineEdit *m_folder;
    QToolButton *m_browse;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_lastFolder;
};
