#pragma once

#include <QDate>
#include <QString>

// A date as the locale writes it short, with the year in four digits
// (05.03.2012 in German).
QString ShortDateText(const QDate &date);

struct UpdateRequest
{
    QString page;         // the update page, ending in "ver.php"
    QString program;      // e: the program file's name up to its first "."
    QString version;      // v
    QString edition;      // n
    QString productName;  // t
    QDate buildDate;      // d
};

// The request for the running program: its identity texts and build date.
UpdateRequest CurrentUpdateRequest();
// page?e=…&v=…&n=…&t=…&d=… with umlauts, sharp s and blanks encoded.
QString UpdateUrl(const UpdateRequest &request);
// Opens the update page for the running program in the default browser;
// the page tells the user whether a newer version exists.
void CheckForUpdate();
