#pragma once

#include <QDialog>
#include <QImage>

class Engine;
class QLabel;
class QLineEdit;

// "Briefeinstellungen": the sender of letters as the office database keeps
// it: the Company record's name, description and letterhead picture, and
// the place and country of the date line (Ini "Briefort", "Briefland").
class LetterSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LetterSettingsDialog(QWidget *parent = nullptr);

    // Shows the settings of engine's database and stores them on OK; true
    // when they were stored.
    static bool edit(Engine &engine);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *descriptionEdit() const { return m_description; }
    QLineEdit *placeEdit() const { return m_place; }
    QLineEdit *countryEdit() const { return m_country; }
    void setLetterhead(const QImage &picture);

private:
    void load(Engine &engine);
    // A message naming the first value too long for its field, else empty.
    QString tooLong() const;
    void store(Engine &engine) const;
    void chooseLetterhead();

    QLineEdit *m_name;
    QLineEdit *m_description;
    QLineEdit *m_place;
    QLineEdit *m_country;
    QLabel *m_preview;
    QImage m_letterhead;
    bool m_letterheadChanged = false;
};
