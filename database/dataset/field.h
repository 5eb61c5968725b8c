#pragma once

#include "database/dataset/fieldtype.h"

#include <QString>
#include <QVariant>

#include <optional>

class DataSet;

// One column of a dataset. Its value is that of the dataset's current record
// (the edit buffer while editing); a field without a record reads as null.
class Field
{
public:
    Field(DataSet *dataSet, int index, const QString &name, FieldType type, int size = 0);

    DataSet *dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    const QString &name() const { return m_name; }
    FieldType type() const { return m_type; }
    QString typeName() const { return fieldTypeName(m_type); }
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    // Digits of a float or BCD column; 0 when not declared.
    int precision() const { return m_precision; }
    void setPrecision(int precision) { m_precision = precision; }
    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    // Auto-increment fields are always read-only.
    bool isReadOnly() const { return m_readOnly || m_type == FieldType::AutoInc; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    QString displayName() const { return m_displayName.isEmpty() ? m_name : m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    // Characters shown in a grid column.
    int displayWidth() const;
    void setDisplayWidth(int width) { m_displayWidth = width; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    QVariant value() const;
    bool isNull() const;
    // Converts to the field's type; raises DatabaseError when the dataset is
    // not in edit or insert state, the field is read-only or the value does
    // not fit the type. A null or empty value clears the field.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    // The value a copy from a field of type stores: between fields of one
    // type as it is, so that a value the type cannot hold, as another
    // program stored it, is not lost; converted otherwise.
    QVariant copiedValue(FieldType type, const QVariant &value) const;

    // The value as text in the user's locale; empty for null.
    QString displayText() const;
    QByteArray asBytes() const;

    // The value converted to this field's type, or raises DatabaseError.
    QVariant convert(const QVariant &value) const;
    // The value a user means by typing text into this field: numbers read
    // as TypedNumberText reads them, exactly for whole-number fields, a
    // flag from the words for yes and no ("ja", "nein", "x", "0"); other
    // types as convert() reads text. Raises DatabaseError for a text that
    // means no value of the type or does not fit, so nothing of it is stored.
    QVariant typedValue(const QString &text) const;
    // Whether value fits the field: false only for a text longer than a
    // sized text field's characters. Every engine refuses such a text, so
    // the dataset refuses it before it reaches one (SQLite would keep it).
    bool fits(const QVariant &value) const;
    // Raises DatabaseError, naming the field and both lengths, unless value fits.
    void requireFit(const QVariant &value) const;

private:
    DataSet *m_dataSet;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_precision = 0;
    bool m_required = false;
    bool m_readOnly = false;
    QString m_displayName;
    int m_displayWidth = 0;
    bool m_visible = true;
};

// The text of a value in the user's locale (numbers with the locale's decimal
// mark, dates as dd.MM.yyyy with the time when it is not midnight).
QString localeValueText(const QVariant &value, FieldType type);
// What a control shows of a value: its text in the user's locale, an amount
// (currency, BCD) with its two decimals.
QString ShownValueText(const QVariant &value, FieldType type);
// The same for the date and time of a stamp in a field of type; a time of
// day alone (see IsTimeOnly) is its time.
QString localeDateTimeText(QDate date, QTime time, FieldType type);
// The same as ASCII into out (room for 19 bytes), for a valid time, without a
// QString; returns the end, or nullptr for a year beyond 1 to 9999.
char *PutLocaleDateTimeText(char *out, QDate date, QTime time, FieldType type);
// Whether a date-time holds a time of day alone: it falls on 30 December
// 1899, the day 0 on which Access and the spreadsheets keep times.
bool IsTimeOnly(const QDateTime &stamp);
// The whole number a double holds exactly; nullopt for a fraction, an
// infinity or one beyond 64 bits.
std::optional<qint64> exactWholeNumber(double number);
// "Der Text ist für das Feld 'Zip' zu lang: 10 Zeichen, höchstens 5."
QString TooLongText(const QString &fieldName, qsizetype length, int size);
// The characters of a text as a database counts them: a pair of UTF-16
// surrogates is one.
qsizetype characterCount(const QString &text);
// "'12x' ist kein gültiger Wert für das Feld 'Cost'."
QString InvalidValueText(const QString &value, const QString &fieldName);
// The whole number a value of an integer or double type, or a text of
// digits, holds exactly; nullopt as above. otherTypes reads the values of
// other types as QVariant converts them; without it they give nullopt.
std::optional<qint64> exactWholeNumber(const QVariant &value, bool otherTypes);
