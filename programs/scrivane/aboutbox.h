#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The about box of the stand-alone editor: "name  v version" as the title,
// the maker's notice and addresses, links to the homepage and the shop, a
// notes text and the OK and support buttons.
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
    QLabel *addLink(const QString &name, const QString &text, const QString &target);

    QLabel *m_prog;
    QPlainTextEdit *m_memo;
};
