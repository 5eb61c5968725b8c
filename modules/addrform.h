#pragma once

#include "database/adolib/adolib.h"
#include "database/engines/connection.h"
#include "database/jet/jettakeover.h"
#include "modules/moduleform.h"

#include <functional>

class TDBNavi;

// The address book: its own database "Address.mdb" (or the server named by
// the setting "AddressConnection"), the list of addresses above and the
// address below, the mnemonic address number, the telephone search and
// the name swap.
class TAddrForm : public TModuleForm
{
    Q_OBJECT

public:
    explicit TAddrForm(QWidget *parent = nullptr);
    ~TAddrForm() override;

    // The schema text of the address database.
    QStringList DBCom;
    TADOLib AdoLib;
    Connection ADOCon;
    // DocFolder + "Address.mdb".
    QString AddrFile;
    // A server's connection text from the setting "AddressConnection",
    // read at creation; empty for the file AddrFile.
    QString AddrConnection;

    // Opens the database, made with its tables when missing. An
    // "Address.mdb" that is a Jet file of an earlier installation is taken
    // over when the user says yes to the question asked once. Syncs with
    // the CardDAV address book once it shows, when the settings say so.
    bool OpenDB(const QString &com = {}, const QString &param = {}) override;
    bool CloseDB() override;
    // "addr": the address beside the pages; "tab": the address as the first page.
    void Layout(const QString &s);
    // The next free address number for the current record.
    QString getNextAddrId();

    void aAddressBeforePost(DataSet &dataSet);
    void btPhoneSearchClick();
    // "vCard exportieren…": the current address or, when the user says so,
    // every address the list shows, into a file the user names.
    void mnVCardExportClick();
    // "vCard importieren…": the cards of a file the user picks, through the
    // table's post; those that cannot be read or stored are listed.
    void mnVCardImportClick();
    // "Brief…", "Serienbrief…", "Etiketten…", "Briefeinstellungen…": see
    // AddressLetters.
    // "CardDAV-Einstellungen…" and "Synchronisieren": see CardDavSettingsDialog.
    void mnCardDavSettingsClick();
    void mnCardDavSyncClick();
    void mnLetterClick();
    void mnSerialLetterClick();
    void mnLabelsClick();
    void mnLetterSettingsClick();
    void chgNamesClick();
    // "Datensatz duplizieren": a new address holding the current one's
    // values but its number, address number and dates, left open to edit.
    void duplicateAddress();

    // Docks a letter's RTF file in the editor; set by the launcher.
    std::function<void(const QString &)> OpenDocument;

    // The navigator hook of the list: "close" closes the list, "sort:"
    // words sort the address table, "duplicate" runs duplicateAddress, the
    // other words run the entries of its tools menu; the rest as ListNaviFunc.
    static QString AddrNaviFunc(TDBNavi *navigator, const QString &command);

private:
    void buildAddressPanel();
    void buildContactPage();
    void buildCodePage();
    void fillCodeBoxes();
    // A column name quoted for the database's dialect.
    QString quotedName(const QString &name) const;

    QWidget *m_addressPanel = nullptr;
    JetTakeOverQuestion m_jetQuestion;
};

// The connection text of the setting named key: empty for the local file.
QString ConfiguredConnection(const QString &key);
