#pragma once

#include <QWidget>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TdbTool;

// One page of the tool dialog. Its invisible marker label "XX" sizes the
// dialog: height = the marker's top + 100, width = its left + 20.
class ToolPage : public QWidget
{
    Q_OBJECT

public:
    ToolPage(TdbTool &tool, const QString &name, const QString &caption, QPoint marker, bool resizable = false);

    QString caption() const { return m_caption; }
    bool isResizable() const { return m_resizable; }
    QLabel *marker() const { return m_marker; }

protected:
    // An editable box keeps a typed text beside its list, which keeps the history.
    QComboBox *comboBox(const QString &name, bool editable = true);
    QPushButton *button(const QString &name, const QString &text);
    // The button Enter presses.
    QPushButton *defaultButton(const QString &name, const QString &text);
    // "Abbrechen", which only closes the dialog.
    QPushButton *cancelButton();
    // "OK" of the pages of one large value: sets the tool's Ok and closes.
    QPushButton *okButton();
    // Runs handler on the button's click; an error it raises is shown to the
    // user, never passed into the event loop.
    void whenClicked(QAbstractButton *button, std::function<void()> handler);
    // The buttons in a row, right-aligned.
    static QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

    TdbTool &m_tool;

private:
    QString m_caption;
    QLabel *m_marker;
    bool m_resizable;
};

// A field box gets the candidates as its list and preset as its text.
void FillFieldBox(QComboBox *box, const QStringList &candidates, const QString &preset);
