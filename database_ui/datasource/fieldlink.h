#pragma once

#include "database_ui/datasource/tdatasource.h"

#include <QObject>
#include <QString>
#include <QVariant>

class Field;

// What every data-aware control shares: the data source and field name it
// is bound to, when it must show the record anew, and the way a user's edit
// reaches the record. The field is looked up by name each time, as a reopen
// may give the dataset other fields.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QObject *parent = nullptr);

    TDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TDataSource *dataSource);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    // The control's own read-only switch, on top of the field's and dataset's.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Null without an open dataset or with an unknown field name.
    Field *field() const;
    // The field's maximum length as a line edit's limit.
    int maxLength() const;
    // The same for any line edit showing field: its size for a sized text
    // (or the length of a longer text stored there, which is shown whole),
    // no limit otherwise, as QLineEdit's own default would cut a longer
    // memo at 32,767 characters.
    static int maxLength(const Field *field);
    // The current record's value; null without a field.
    QVariant value() const;
    // Whether an edit could be written now: a field that may be changed, of
    // a dataset that may be, whose controls are not disabled.
    bool canEdit() const;
    // The same for any control: the field may be changed, its dataset may
    // be, and the dataset's controls are not disabled.
    static bool isEditable(const Field *field);
    // Puts the dataset into edit state when it browses and writes value into
    // the field. A refused edit is shown to the user, and the control shows
    // the record's value again; false then. Quiet leaves both to the caller,
    // for the half-typed text of a number or date; the edit state stays,
    // and a post is refused with the message until the text makes a value
    // or the refusal is shown.
    enum class Refusal { Shown, Quiet };
    bool write(const QVariant &value, Refusal refusal = Refusal::Shown);
    // Writes value as write() does and holds message as the reason why the
    // text the control shows makes no value, for the text a user is typing.
    void hold(const QVariant &value, const QString &message);
    // Shows a refusal of a value the user has finished typing.
    void refuse(const QString &message);

Q_SIGNALS:
    // The control must show value() anew; also when it becomes editable or not.
    void changed();
    // The dataset begins a post: a control that holds back an edit writes it.
    void aboutToPost();

private:
    void hold(const QString &message);
    void fieldValueChanged(Field *field);
    void announce();
    void follow(TDataSource *dataSource);

    SourceBinding<TDataSource> m_dataSource;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_writing = false;   // the control's own write, which it need not be told of
};
