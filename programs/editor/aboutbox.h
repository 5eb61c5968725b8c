#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box of the stand-alone editor: program name with version, the
// maker's notice and addresses, a notes text, OK and "&Support".
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *Prog() const { return m_prog; }
    QPlainTextEdit *Memo() const { return m_memo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *addLink(const QString &name, const QString &text, const QString &url);

    QLabel *m_prog = nullptr;
    QLabel *m_copyright = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};
