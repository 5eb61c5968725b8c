#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box of all three programs. The launcher shows its version,
// edition code and edition label in a second column; the stand-alone editors
// show "name  v version" as the title and no column.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    enum class Style { Launcher, StandAlone };

    explicit TAboutBox(Style style = Style::Launcher, QWidget *parent = nullptr);

    // Replaces the lines of the notes text.
    void setNote(const QStringList &lines);
    QString note() const;

    // The launcher's free-edition note: five lines, the third empty.
    static QStringList freeEditionNote();

    QLabel *Prog() const { return m_prog; }
    QLabel *Ver() const { return m_ver; }
    QLabel *lbHomepage() const { return m_homepage; }
    QLabel *lbShop() const { return m_shop; }
    QPlainTextEdit *Memo() const { return m_memo; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *makeLabel(const QString &objectName, const QString &text = QString());
    void openHomepage();

    Style m_style;
    QLabel *m_prog;
    QLabel *m_versionCaptions;
    QLabel *m_ver;
    QLabel *m_copyright;
    QLabel *m_maker;
    QLabel *m_address;
    QLabel *m_phone;
    QLabel *m_homepage;
    QLabel *m_shop;
    QList<QLabel *> m_logos;
    QPlainTextEdit *m_memo;
    QPushButton *m_ok;
    QPushButton *m_support;
};
