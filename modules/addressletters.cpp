#include "modules/addressletters.h"

#include "database/dataset/dataset.h"
#include "database/dataset/field.h"
#include "database/engines/engine.h"
#include "database/letters/labelsheet.h"
#include "database/letters/letteraddress.h"
#include "database/letters/lettersender.h"
#include "database/letters/serialletter.h"
#include "database/office/dbx.h"
#include "database/office/officedatabase.h"
#include "database_ui/wait/frmwait.h"
#include "formats/rtf/rtfwriter.h"
#include "modules/lettersettings.h"
#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/savefile.h"
#include "foundation/savefiledialog.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QTextDocument>

namespace {

// A record's text as part of a file name: a slash or a leading dot from the
// data would lead the file out of the documents folder.
QString fileNamePart(const QString &text)
{
    QString part;
    for (const QChar c : text)
        part.append(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u' ' ? c : u'_');
    return part;
}

// A file name that does not exist yet: "Brief 1042 2027-01-03.rtf", then
// "… (2).rtf" and so on.
QString freshFileName(const QString &folder, const QString &base, const QString &suffix)
{
    QString name = folder + base + suffix;
    for (int number = 2; QFileInfo::exists(name); ++number)
        name = folder + base + QStringLiteral(" (%1)").arg(number) + suffix;
    return name;
}

// Where a serial letter or labels go: the printer the user picked, or a file.
struct Destination
{
    QPrinter printer;
    QString file;   // empty: the printer
};

// Asks whether to print, then for the printer or the file (with the
// extension of the chosen filter); false when the user cancelled.
bool chooseDestination(Destination &destination, const QString &what, const QString &caption,
                       const QString &fileName, const QString &filter)
{
    const Interaction::Button answer =
        MsgDialog(QStringLiteral("%1 drucken? Mit \"Nein\" wird als Datei gespeichert.").arg(what),
                  Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No | Interaction::Cancel);
    if (answer == Interaction::Yes)
        return interaction().choosePrinter(destination.printer);
    if (answer != Interaction::No)
        return false;
    Interaction::FileDialog dialog;
    dialog.caption = caption;
    dialog.folder = DocFolder();
    dialog.fileName = fileName;
    dialog.filter = filter;
    destination.file = AskSaveFileName(dialog);
    return !destination.file.isEmpty();
}

void sayUnknownPlaceholders(const QStringList &names)
{
    if (names.isEmpty())
        return;
    QStringList marked;
    for (const QString &name : names)
        marked.append(QStringLiteral("«%1»").arg(name));
    ShowMsg(QStringLiteral("Die Vorlage enthält Platzhalter, die nicht ersetzt werden: %1").arg(marked.join(QStringLiteral(", "))),
            QStringLiteral("w"), LineMarks::Keep);
}

} // namespace

AddressLetters::AddressLetters(DataSet &addresses, std::function<void(const QString &)> openDocument)
    : m_addresses(addresses), m_openDocument(std::move(openDocument))
{
}

QString AddressLetters::templateFile()
{
    const QString file = DocFolder() + QStringLiteral("Brief.rtf");
    if (!QFileInfo::exists(file))
        SaveFile(file, LetterTemplate::defaultRtf());
    return file;
}

bool AddressLetters::hasAddresses() const
{
    if (m_addresses.isActive() && !m_addresses.isEmpty())
        return true;
    ShowMsg(QStringLiteral("Es gibt keine Adresse für einen Brief."));
    return false;
}

Engine &AddressLetters::senderDatabase()
{
    Engine *engine = HasDbx() ? Dbx().ADOCon.engine() : nullptr;
    if (!engine || !engine->isOpen()) {
        Dbx().OpenDB();
        engine = Dbx().ADOCon.engine();
    }
    if (!engine)
        throw VelmoraError(QStringLiteral("Die Bürodatenbank mit dem Absender ist nicht geöffnet."));
    return *engine;
}

LetterSender AddressLetters::sender() const
{
    return ReadLetterSender(senderDatabase());
}

void AddressLetters::settings()
{
    if (LetterSettingsDialog::edit(senderDatabase()))
        ShowMsg(QStringLiteral("Die Briefeinstellungen sind gespeichert."));
}

QByteArray AddressLetters::templateRtf() const
{
    QFile file(templateFile());
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoraError(QStringLiteral("Die Briefvorlage %1 kann nicht gelesen werden.").arg(file.fileName()));
    return file.readAll();
}

bool AddressLetters::askSubject(QString &subject) const
{
    return interaction().inputText(QStringLiteral("Brief"), QStringLiteral("Betreff:"), subject);
}

void AddressLetters::letter()
{
    if (!hasAddresses())
        return;
    if (m_addresses.state() != DataSet::State::Browse)
        m_addresses.post();
    QString subject;
    if (!askSubject(subject))
        return;
    SerialLetter letters(templateRtf(), sender(), QDate::currentDate(), subject);
    const std::unique_ptr<QTextDocument> document = letters.letter(m_addresses);
    const Field *addrId = m_addresses.findField(QStringLiteral("AddrId"));
    const QString file = freshFileName(
        DocFolder(),
        QStringLiteral("Brief %1 %2").arg(fileNamePart(addrId ? addrId->value().toString() : QString()),
                                          QDate::currentDate().toString(Qt::ISODate)).simplified(),
        QStringLiteral(".rtf"));
    SaveFile(file, RtfWriter::write(*document));
    sayUnknownPlaceholders(letters.unknownPlaceholders());
    if (m_openDocument)
        m_openDocument(file);
    else
        ShowMsg(QStringLiteral("Brief gespeichert: %1").arg(file), QStringLiteral("i"), LineMarks::Keep);
}

void AddressLetters::serialLetter()
{
    if (!hasAddresses())
        return;
    if (m_addresses.state() != DataSet::State::Browse)
        m_addresses.post();
    Destination destination;
    if (!chooseDestination(destination, QStringLiteral("Den Serienbrief"), QStringLiteral("Serienbrief speichern"),
                           QStringLiteral("Serienbrief.pdf"), QStringLiteral("PDF-Dokument (*.pdf);;RTF-Dokument (*.rtf)")))
        return;
    const QString &file = destination.file;
    QString subject;
    if (!askSubject(subject))
        return;
    SerialLetter letters(templateRtf(), sender(), QDate::currentDate(), subject);
    TfrmWait wait;
    wait.Show(QStringLiteral("Serienbrief wird erstellt…"));
    std::unique_ptr<QTextDocument> document;
    {
        const RecordKept place(m_addresses);
        const ControlsDisabled quiet(m_addresses);
        document = letters.letters(m_addresses, [&wait](int done, int total) {
            wait.pb->setMaximum(total);
            wait.pb->setValue(done);
            if (done % 20 == 0)
                wait.ShowFormOnTimer();
            return !wait.Terminated();
        });
    }
    if (!document) {
        wait.Close();
        ShowMsg(QStringLiteral("Der Serienbrief wurde abgebrochen; es wurde nichts gespeichert."));
        return;
    }
    if (file.isEmpty()) {
        LetterOutput::print(*document, destination.printer);
        wait.Close();
        sayUnknownPlaceholders(letters.unknownPlaceholders());
        return;
    }
    const bool pdf = QFileInfo(file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
    SaveFile(file, pdf ? LetterOutput::pdf(*document) : RtfWriter::write(*document));
    wait.Close();
    sayUnknownPlaceholders(letters.unknownPlaceholders());
    if (!pdf && m_openDocument)
        m_openDocument(file);
    else
        ShowMsg(QStringLiteral("Serienbrief mit %1 Briefen gespeichert: %2").arg(m_addresses.recordCount()).arg(file),
                QStringLiteral("i"), LineMarks::Keep);
}

void AddressLetters::labels()
{
    if (!hasAddresses())
        return;
    if (m_addresses.state() != DataSet::State::Browse)
        m_addresses.post();
    QString sheetName = LabelSheet::names().first();
    if (!interaction().inputText(QStringLiteral("Etiketten"),
                                 QStringLiteral("Etikettenbogen (%1):").arg(LabelSheet::names().join(QStringLiteral(", "))),
                                 sheetName))
        return;
    const LabelSheet *sheet = LabelSheet::named(sheetName.trimmed());
    if (!sheet) {
        ShowMsg(QStringLiteral("Den Etikettenbogen \"%1\" gibt es nicht.").arg(sheetName), QStringLiteral("w"), LineMarks::Keep);
        return;
    }
    QString startText = QStringLiteral("1");
    if (!interaction().inputText(QStringLiteral("Etiketten"),
                                 QStringLiteral("Mit Etikett Nr. beginnen (1 bis %1):").arg(sheet->labelsPerSheet()),
                                 startText))
        return;
    bool valid = false;
    const int start = startText.trimmed().toInt(&valid);
    if (!valid || start < 1 || start > sheet->labelsPerSheet()) {
        ShowMsg(QStringLiteral("Das erste Etikett muss zwischen 1 und %1 liegen.").arg(sheet->labelsPerSheet()), QStringLiteral("w"));
        return;
    }
    Destination destination;
    if (!chooseDestination(destination, QStringLiteral("Die Etiketten"), QStringLiteral("Etiketten speichern"),
                           QStringLiteral("Etiketten.pdf"), QStringLiteral("PDF-Dokument (*.pdf)")))
        return;
    const QString home = sender().country;
    QList<QStringList> addresses;
    {
        const RecordKept place(m_addresses);
        const ControlsDisabled quiet(m_addresses);
        for (m_addresses.first(); !m_addresses.eof(); m_addresses.next())
            addresses.append(LetterAddress::fromRecord(m_addresses).lines(home));
    }
    if (destination.file.isEmpty()) {
        LabelOutput::print(addresses, *sheet, start, destination.printer);
        return;
    }
    SaveFile(destination.file, LabelOutput::pdf(addresses, *sheet, start));
    ShowMsg(QStringLiteral("%1 Etiketten gespeichert: %2").arg(addresses.size()).arg(destination.file), QStringLiteral("i"),
            LineMarks::Keep);
}
