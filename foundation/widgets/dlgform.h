#pragma once

#include "foundation/interaction.h"

#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QRadioButton;
class QScrollArea;

// A radio group as the dialog builder makes and reads it: a frame of radio
// buttons, one selected or none.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(const QStringList &items, QWidget *parent = nullptr);
    // -1 when none is selected.
    int itemIndex() const;
    // An index outside the items selects none.
    void setItemIndex(int index);

private:
    QList<QRadioButton *> m_buttons;
};

// A modal message or input dialog built from a layout text: a
// message at the top, input controls generated below it, a row of standard
// buttons. One instance serves every dialog, so each run destroys what it
// generated. Items of the layout text are separated by ";", their key and
// arguments by ":" (so no argument holds one); keys compare exactly, and an
// unknown key, or a number argument that is no number, changes nothing.
class TDlgForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgForm(QWidget *parent = nullptr);
    ~TDlgForm() override;

    // Default margin of the generated controls and offset of the buttons.
    int x = 20;
    // Top of the first control and bottom margin of the controls.
    int y = 10;
    int FormWidth = 400;
    // Default width of the generated controls.
    int Length = 240;
    // After a run: the returned values, one a line, trimmed.
    QString ValStr;
    // Before a run (with "val"): the values to preset; after: one value per
    // input control.
    QStringList ValList;
    // How the last run ended.
    Interaction::Button mrRes = Interaction::Cancel;

    // Builds and shows the dialog; true when it was closed with OK or Yes.
    // Con, a panel of the caller's, is shown below the message unless the
    // layout text generates controls, and handed back unparented.
    bool exec(const QString &msg, const QString &func, QWidget *Con = nullptr);
    using QDialog::exec;
    // Preset from ValList / read into ValList the input controls inside con,
    // depth first in creation order.
    void setVal(QWidget *con);
    void getVal(QWidget *con);

    QWidget *Panel1;
    QLabel *lbMsg;
    QWidget *Panel2;
    QWidget *pButton;
    QLabel *lbTitle;

private:
    struct Run;
    void processItem(const QString &item, QString &rest, Run &run);
    void setMessageStyle(const QString &style);
    // The controls of the items lb, ed, comb, me, cb and rg; other keys make none.
    void addControl(const QString &key, const QString &first, const QString &second, Run &run);
    void place(QWidget *control, Run &run, int gap, int dy = 0);
    void addButtons(const QString &list, bool withCon);
    void setValOf(QWidget *control);
    void getValOf(QWidget *control);
    void clearObjList();
    // The height the generated controls may take on the screen.
    int roomForControls() const;

    QScrollArea *m_scroll;
    int m_ix = -1;
    // Every generated control and button of the run.
    QList<QPointer<QWidget>> m_objList;
};
