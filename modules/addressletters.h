#pragma once

#include <QString>
#include <functional>

class DataSet;
class Engine;
struct LetterSender;

// The address book's letters: one to the current address, a serial letter
// and labels for the addresses the list shows, each from the user's
// template "Brief.rtf" in the documents folder (made on first use).
class AddressLetters
{
public:
    // openDocument docks a written letter in the RTF editor; without it the
    // letter's file is named in a message.
    AddressLetters(DataSet &addresses, std::function<void(const QString &)> openDocument);

    // "Brief…": a letter to the current address as a new RTF document.
    void letter();
    // "Serienbrief…": one letter per address of the list, as PDF or RTF.
    void serialLetter();
    // "Etiketten…": the addresses of the list on a label sheet, as PDF.
    void labels();

    // "Briefeinstellungen…": the sender in the office database.
    void settings();

    // The template file, made from the built-in letter when missing.
    static QString templateFile();

private:
    bool hasAddresses() const;
    // The sender comes from the office database, opened when it is not.
    static Engine &senderDatabase();
    LetterSender sender() const;
    QByteArray templateRtf() const;
    bool askSubject(QString &subject) const;

    DataSet &m_addresses;
    std::function<void(const QString &)> m_openDocument;
};
