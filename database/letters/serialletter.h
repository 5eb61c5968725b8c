#pragma once

#include "database/letters/lettertemplate.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <QTextDocumentFragment>
#include <QStringList>
#include <functional>
#include <memory>

class DataSet;
class QPagedPaintDevice;
class QTextDocument;
struct LetterAddress;

// Who writes: the office's Company record and where it sits.
struct LetterSender
{
    QString name;
    QString description;
    QImage letterhead;
    QString place;                       // "Bern"
    QString country = QStringLiteral("Schweiz");

    // The return line above the address: "Firma · Beschreibung".
    QString returnLine() const;
};

// One letter per address, each on its own page, made from one template.
class SerialLetter
{
public:
    // Told after every letter with the letters done; false stops the run.
    using Progress = std::function<bool(int done, int total)>;

    // Raises VelmoraError when the template is no RTF.
    SerialLetter(const QByteArray &templateRtf, const LetterSender &sender, const QDate &date,
                 const QString &subject = QString());
    ~SerialLetter();

    // The values the placeholders get for one address.
    LetterValues values(const LetterAddress &address) const;

    // The letter to the current record only.
    std::unique_ptr<QTextDocument> letter(const DataSet &address);
    // Every record from the first in the dataset's filter and order.
    // Null when progress stopped it.
    std::unique_ptr<QTextDocument> letters(DataSet &addresses, const Progress &progress = {});

    // Placeholders of the template that no value fills, named once each.
    QStringList unknownPlaceholders() const { return m_unknown; }

private:
    void append(QTextDocument *document, const LetterAddress &address, bool first);

    std::unique_ptr<QTextDocument> m_template;
    // The template's content, taken once for every letter of a series.
    QTextDocumentFragment m_content;
    LetterSender m_sender;
    QDate m_date;
    QString m_subject;
    QStringList m_unknown;
};

namespace LetterOutput {

// The document on its own paper, with the folding marks of DIN 5008 (105
// and 210 mm) and the hole mark on every page a letter starts on: onto a
// printer or any other paged device, or as PDF.
void print(const QTextDocument &document, QPagedPaintDevice &device);
QByteArray pdf(const QTextDocument &document);

} // namespace LetterOutput
