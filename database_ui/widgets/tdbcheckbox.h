#pragma once

#include "database_ui/datasource/fieldlink.h"

#include <QCheckBox>
#include <QStringList>

// A check box bound to a field. A boolean field is checked when true; any
// other field when its text is one of the checked values, unchecked when one
// of the unchecked values (both without regard to letter case), and shown
// grey otherwise. A click writes true or false into a boolean field, the
// first checked or unchecked value into any other.
class TDBCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TDBCheckBox(QWidget *parent = nullptr);
    FieldLink &link() { return m_link; }

    // Values separated by ";"; by default "1;True" and "0;False".
    QString valueChecked() const { return m_checked.join(u';'); }
    void setValueChecked(const QString &values);
    QString valueUnchecked() const { return m_unchecked.join(u';'); }
    void setValueUnchecked(const QString &values);

    // The state the box shows for a value of the bound field.
    Qt::CheckState stateOf(const QVariant &value) const;

protected:
    // A click sets checked or unchecked, never grey.
    void nextCheckState() override;

private:
    void showValue();
    void userClicked(bool checked);

    FieldLink m_link;
    QStringList m_checked{QStringLiteral("1"), QStringLiteral("True")};
    QStringList m_unchecked{QStringLiteral("0"), QStringLiteral("False")};
};
