#pragma once

#include <QString>
#include <QStringList>

class DataSet;

// The fields of an address that a letter or a label speaks of.
struct LetterAddress
{
    QString company;
    QString title;       // the salutation word as stored: "Herr", "Frau", "Frau Dr."
    QString firstname;
    QString name;
    QString extra;       // "Zusatz": c/o, department, PO box; above the street
    QString street;
    QString zip;
    QString city;
    QString country;

    // The current record of an Address table; missing fields stay empty.
    static LetterAddress fromRecord(const DataSet &address);

    // The address block as the postal services want it, at most six lines:
    // firm, person, Zusatz, street, postcode and place, and for an address
    // abroad the country in capitals. home is the sender's country.
    QStringList lines(const QString &home) const;

    // "Sehr geehrte Frau Müller," / "Sehr geehrter Herr Müller,"; for a firm
    // or a title that names no gender "Sehr geehrte Damen und Herren,".
    QString salutation() const;
};

// Whether a country as typed into an address ("CH", "Schweiz", "Suisse",
// empty) is the home country.
bool IsHomeCountry(const QString &country, const QString &home);
