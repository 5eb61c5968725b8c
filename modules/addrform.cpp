#include "modules/addrform.h"

#include "modules/addressletters.h"

#include "database/address/addressrules.h"
#include "database/address/vcardexchange.h"
#include "modules/carddavsettings.h"
#include "database/dataset/sqlquery.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/recordcopy.h"
#include "database/schema/schemas.h"
#include "database_ui/navigator/tdbnavi.h"
#include "database_ui/navigator/toolform.h"
#include "database_ui/search/tdbsearchform.h"
#include "database_ui/wait/frmwait.h"
#include "database_ui/wait/tablecopywait.h"
#include "database_ui/wait/waitprogress.h"
#include "database_ui/widgets/tdbcombobox.h"
#include "database_ui/widgets/tdbdateedit.h"
#include "database_ui/widgets/tdbedit.h"
#include "foundation/folders.h"
#include "foundation/savefiledialog.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/windowhelpers.h"
#include "modules/phonesearch.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QHash>
#include <QToolButton>
#include <QVBoxLayout>

QString ConfiguredConnection(const QString &key)
{
    return ReadIniValue(QString(), key, QString()).trimmed();
}

TAddrForm::TAddrForm(QWidget *parent)
    : TModuleForm(QStringLiteral("&Neue Adresse"), QStringLiteral("Picture"), false, QStringLiteral("Addr"),
                  QStringLiteral("Id,AddrId,Company,Name,Firstname"), parent),
      DBCom(AddressSchema())
{
    setObjectName(QStringLiteral("AddrForm"));
    setWindowTitle(QStringLiteral("Adressen"));
    NewRecMode() = QStringLiteral("ins");

    // Each search button goes right after the search: the last added comes first.
    auto *letter = new QToolButton;
    letter->setObjectName(QStringLiteral("btLetter"));
    letter->setText(QStringLiteral("Brief…"));
    letter->setToolTip(QStringLiteral("Einen Brief an die aktuelle Adresse schreiben"));
    connect(letter, &QToolButton::clicked, this, Guarded([this] {
        mnLetterClick();
    }));
    addSearchButton(letter);
    auto *phoneSearch = new QToolButton;
    phoneSearch->setObjectName(QStringLiteral("btPhoneSearch"));
    phoneSearch->setText(QStringLiteral("Tel."));
    phoneSearch->setToolTip(QStringLiteral("Telefon Nr. suchen (ohne Sonderzeichen)"));
    connect(phoneSearch, &QToolButton::clicked, this, Guarded([this] {
        btPhoneSearchClick();
    }));
    addSearchButton(phoneSearch);
    searchNavigator()->myFunc = &TAddrForm::AddrNaviFunc;
    QMenu *tools = searchNavigator()->toolMenu();
    tools->addSeparator();
    for (const auto &[name, caption] :
         {std::pair{"mnVCardExport", "vCard exportieren…"}, std::pair{"mnVCardImport", "vCard importieren…"},
          std::pair{"mnLetter", "Brief…"}, std::pair{"mnSerialLetter", "Serienbrief…"},
          std::pair{"mnLabels", "Etiketten…"}, std::pair{"mnLetterSettings", "Briefeinstellungen…"},
          std::pair{"mnCardDavSettings", "CardDAV-Einstellungen…"}, std::pair{"mnCardDavSync", "Synchronisieren"}}) {
        QAction *entry = tools->addAction(QString::fromUtf8(caption));
        entry->setObjectName(QLatin1String(name));
        connect(entry, &QAction::triggered, this, Guarded([this, name = QLatin1String(name)] {
            searchNavigator()->execFunc(name);
        }));
    }

    buildAddressPanel();
    buildContactPage();
    buildCodePage();
    Layout(QStringLiteral("addr"));

    AddrFile = DocFolder() + QStringLiteral("Address.mdb");
    AddrConnection = ConfiguredConnection(QStringLiteral("AddressConnection"));
    table().setTableName(QStringLiteral("Address"));
    table().setBeforePost([this](DataSet &dataSet) { aAddressBeforePost(dataSet); });
}

TAddrForm::~TAddrForm()
{
    try {
        CloseDB();
    } catch (const DatabaseError &) {
        // Nothing is pending at the end of the run that a user could still save.
    }
}

void TAddrForm::buildAddressPanel()
{
    m_addressPanel = new QWidget(detailArea());
    m_addressPanel->setObjectName(QStringLiteral("AddrPanel"));
    auto *layout = new QFormLayout(m_addressPanel);
    TDBEdit *id = addEdit(layout, QStringLiteral("ID (Nr)"), QStringLiteral("Id"));
    id->link().setReadOnly(true);
    addEdit(layout, QStringLiteral("AdrID"), QStringLiteral("AddrId"));
    addEdit(layout, QStringLiteral("Firma"), QStringLiteral("Company"));
    addEdit(layout, QStringLiteral("Anrede"), QStringLiteral("Title"));

    auto *names = new QWidget(m_addressPanel);
    auto *line = new QHBoxLayout(names);
    line->setContentsMargins(0, 0, 0, 0);
    auto *swap = new QToolButton(names);
    swap->setObjectName(QStringLiteral("chgNames"));
    swap->setText(QStringLiteral(" ¨ "));
    swap->setToolTip(QStringLiteral("Vorname und Name tauschen"));
    swap->setAutoRaise(true);
    // A helper for the mouse: the Tab key goes from "Anrede" straight to the first name.
    swap->setFocusPolicy(Qt::NoFocus);
    connect(swap, &QToolButton::clicked, this, Guarded([this] { chgNamesClick(); }));
    line->addWidget(swap);
    for (const char *field : {"Firstname", "Name"})
        line->addWidget(boundBox<TDBEdit>(QLatin1String(field), names), 1);
    layout->addRow(QStringLiteral("Vorname/ Name"), names);
    addEdit(layout, QStringLiteral("Zusatz"), QStringLiteral("Address1"));
    addEdit(layout, QStringLiteral("Strasse"), QStringLiteral("Address2"));

    auto *place = new QWidget(m_addressPanel);
    auto *placeLine = new QHBoxLayout(place);
    placeLine->setContentsMargins(0, 0, 0, 0);
    for (const auto &[field, stretch] : {std::pair{"Country", 1}, {"Zip", 1}, {"City", 3}})
        placeLine->addWidget(boundBox<TDBEdit>(QLatin1String(field), place), stretch);
    layout->addRow(QStringLiteral("Land/ PLZ/ Ort"), place);
}

void TAddrForm::buildContactPage()
{
    QFormLayout *contact = pageLayout(QStringLiteral("Kontakt"));
    addEdit(contact, QStringLiteral("Telefon"), QStringLiteral("Phone"));
    addEdit(contact, QStringLiteral("Tel. direkt"), QStringLiteral("PhoneDirect"));
    addEdit(contact, QStringLiteral("Fax"), QStringLiteral("Fax"));
    addEdit(contact, QStringLiteral("Mobile"), QStringLiteral("Mobile"));
    for (const auto &[field, button, hint, caption] :
         {std::tuple{"EMail", "btMail", "Mail senden...", "EMail "}, {"Url", "btUrl", "Website öffnen...", "URL"}}) {
        addSideButton(boundBox<TDBEdit>(QLatin1String(field)), QLatin1String(button), QStringLiteral("@"),
                      QString::fromUtf8(hint), contact, QLatin1String(caption));
    }
    addEdit(contact, QStringLiteral("Bemerkung"), QStringLiteral("Remark"));
    auto *vatRow = new QWidget(page(QStringLiteral("Kontakt")));
    auto *vatLine = new QHBoxLayout(vatRow);
    vatLine->setContentsMargins(0, 0, 0, 0);
    vatLine->addWidget(boundBox<TDBEdit>(QStringLiteral("Vat")), 1);
    vatLine->addWidget(boundBox<TDBDateEdit>(QStringLiteral("Birthday")));
    contact->addRow(QStringLiteral("USt Nr. / Geb. Dat."), vatRow);

    auto *dates = new QWidget(page(QStringLiteral("Kontakt")));
    auto *datesLine = new QHBoxLayout(dates);
    datesLine->setContentsMargins(0, 0, 0, 0);
    for (const char *field : {"DateCrea", "DateMut"}) {
        datesLine->addWidget(boundBox<TDBDateEdit>(QLatin1String(field), dates), 1);
        if (datesLine->count() == 1)
            datesLine->addWidget(addButton(dates, QStringLiteral("btDateMut"), QStringLiteral(">")));
    }
    contact->addRow(QStringLiteral("erster / letzter Kontakt"), dates);
}

void TAddrForm::buildCodePage()
{
    addFlag(QStringLiteral("Ungültig"), QStringLiteral("Flag_Inactive"));
    addFlag(QStringLiteral("Kunde"), QStringLiteral("Flag_Customer"));
    addFlag(QStringLiteral("Lieferant"), QStringLiteral("Flag_Supplier"));
    addFlag(QStringLiteral("Privat"), QStringLiteral("Flag_Private"));
    addFlag(QStringLiteral("Selektiert"), QStringLiteral("Flag_Select"));
    auto *code = qobject_cast<QFormLayout *>(codeGroup()->layout());
    addEdit(code, QStringLiteral("Sprache"), QStringLiteral("Language"));
    for (const auto &[name, field] : {std::pair{"StatusNr", "Status"}, {"CodeNr", "Code"}}) {
        auto *box = new TDBComboBox(codeGroup());
        box->setObjectName(QLatin1String(name));
        box->setFixedList(false);
        box->link().setDataSource(&dataSource());
        box->link().setFieldName(QLatin1String(field));
        code->addRow(QLatin1String(field), box);
    }
    // The values offered are read when the page is looked at, so a million
    // addresses cost nothing at opening.
    connect(pages(), &QTabWidget::currentChanged, this, [this](int index) {
        if (pages()->tabText(index) == u"Code")
            fillCodeBoxes();
    });
}

void TAddrForm::fillCodeBoxes()
{
    if (!table().isActive())
        return;
    const auto fill = [this](const char *boxName, const QString &sql) {
        auto *box = findChild<TDBComboBox *>(QLatin1String(boxName));
        const QString shown = box->currentText();
        QStringList values;
        SqlQuery query(ADOCon.engine());
        AdoLib.QueryOpen(&query, sql, QStringLiteral("*"));
        for (query.first(); !query.eof(); query.next())
            values.append(query.field(0)->value().toString());
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(values);
        box->setEditText(shown);
    };
    const QString code = quotedName(QStringLiteral("Code"));
    fill("StatusNr", QStringLiteral("select %1 from Status order by %1").arg(code));
    fill("CodeNr", QStringLiteral("select distinct %1 from Address where %1 is not null order by %1").arg(code));
}

QString TAddrForm::quotedName(const QString &name) const
{
    return AdoLib.FieldStart + name + AdoLib.FieldEnd;
}

void TAddrForm::Layout(const QString &s)
{
    const QString word = s.toLower();
    auto *detail = qobject_cast<QHBoxLayout *>(detailArea()->layout());
    QWidget *addressPage = page(QStringLiteral("Adresse"));
    if (word == u"addr") {
        detail->insertWidget(0, m_addressPanel);
        pages()->setTabVisible(pages()->indexOf(addressPage), false);
    } else if (word == u"tab") {
        qobject_cast<QFormLayout *>(addressPage->layout())->addRow(m_addressPanel);
        pages()->setTabVisible(pages()->indexOf(addressPage), true);
    }
}

bool TAddrForm::OpenDB(const QString &, const QString &)
{
    if (table().isActive())
        return true;
    if (AddrConnection.isEmpty()) {
        if (!EnsureFolder(QFileInfo(AddrFile).path(), 1))
            return false;
        if (!QFileInfo::exists(AddrFile))
            CreateJetDatabase(AddrFile);
        TableCopyWait wait;
        m_jetQuestion.offer(AddrFile, DBCom, [&wait](const QString &table, qint64 done, qint64 total) {
            return wait.advance(table, done, total);
        });
    }
    AdoLib.DBCom = DBCom;
    AdoLib.ADOOpen(&ADOCon, AddrConnection.isEmpty() ? AddrFile : AddrConnection);
    AdoLib.CreateAllTables();
    table().setEngine(ADOCon.engine());
    table().open();
    dataSource().setDataSet(&table());
    // Once the page is up, so that the addresses show behind the wait dialog.
    if (table().isActive() && CardDavSettingsDialog::syncsAtStart())
        QTimer::singleShot(0, this, Guarded([this] { mnCardDavSyncClick(); }));
    return table().isActive();
}

bool TAddrForm::CloseDB()
{
    closeList();
    bindList(nullptr);
    table().close();
    ADOCon.close();
    table().setEngine(nullptr);
    return ADOCon.connected();
}

void TAddrForm::aAddressBeforePost(DataSet &dataSet)
{
    AddressBeforePost(dataSet, AdoLib);
}

QString TAddrForm::getNextAddrId()
{
    return NextAddrId(table(), AdoLib);
}

void TAddrForm::btPhoneSearchClick()
{
    QComboBox *box = searchBox();
    const QString typed = box->currentText();
    const QString digits = PhoneSearchDigits(typed);
    if (digits.isEmpty() || !table().isActive())
        return;
    AddToHistory(box, QString(), 0, 20);
    QString &previous = SearchForm()->SearchStr;
    const bool fromFirst = typed != previous;
    previous = typed;
    if (!FindPhoneNumber(table(), digits, fromFirst))
        ShowError(u'"' + typed + QStringLiteral("\" nicht (mehr) gefunden!"), LineMarks::Keep);
}

void TAddrForm::duplicateAddress()
{
    if (!table().isActive() || table().isEmpty())
        return;
    DBDuplicateRec(&table(), QString());
    // A new address: numbered and dated as one at its post.
    for (const char *field : {"Id", "AddrId", "DateCrea", "DateMut"})
        table().fieldByName(QLatin1String(field))->clear();
}

void TAddrForm::chgNamesClick()
{
    if (!DBCmd(&table(), QStringLiteral("edit"), DBErrSilent))
        return;
    // Through the fields, so that both boxes show the swap and the next key
    // edits what they show.
    Field *name = table().fieldByName(QStringLiteral("Name"));
    Field *firstname = table().fieldByName(QStringLiteral("Firstname"));
    const QVariant formerName = name->value();
    name->setValue(firstname->value());
    firstname->setValue(formerName);
}

namespace {

QString addressCount(int count)
{
    return count == 1 ? QStringLiteral("1 Adresse") : QStringLiteral("%1 Adressen").arg(count);
}

} // namespace

void TAddrForm::mnVCardExportClick()
{
    if (!table().isActive() || table().isEmpty()) {
        ShowMsg(QStringLiteral("Es gibt keine Adresse zum Exportieren."));
        return;
    }
    if (table().state() != DataSet::State::Browse)
        table().post();
    bool all = false;
    if (table().recordCount() > 1) {
        const Interaction::Button answer =
            MsgDialog(QStringLiteral("Nur die aktuelle Adresse als vCard exportieren? Mit \"Nein\" werden alle %1 der "
                                     "Liste exportiert.")
                          .arg(addressCount(table().recordCount())),
                      Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No | Interaction::Cancel);
        if (answer == Interaction::Cancel || answer == Interaction::NoButton)
            return;
        all = answer == Interaction::No;
    }
    Interaction::FileDialog dialog;
    dialog.caption = QStringLiteral("vCard exportieren");
    const QString addrId = table().fieldByName(QStringLiteral("AddrId"))->value().toString();
    dialog.fileName = all || addrId.isEmpty() ? QStringLiteral("Adressen.vcf") : addrId + QStringLiteral(".vcf");
    dialog.filter = QStringLiteral("vCard (*.vcf);;Alle Dateien (*)");
    const QString fileName = AskSaveFileName(dialog, QStringLiteral(".vcf"));
    if (fileName.isEmpty())
        return;
    const int written = VCardExport(table(), fileName, all);
    ShowMsg(QStringLiteral("%1 als vCard gespeichert: %2").arg(addressCount(written), fileName), QStringLiteral("i"),
            LineMarks::Keep);
}

void TAddrForm::mnVCardImportClick()
{
    if (!table().isActive())
        return;
    Interaction::FileDialog dialog;
    dialog.caption = QStringLiteral("vCard importieren");
    dialog.filter = QStringLiteral("vCard (*.vcf *.vcard);;Alle Dateien (*)");
    const QString fileName = interaction().openFileName(dialog);
    if (fileName.isEmpty())
        return;
    DBErrorList().clear();
    TfrmWait wait;
    wait.setBackgroundModeAvailable(false);
    wait.Show(QStringLiteral("vCard importieren"));
    wait.ShowFormOnTimer();
    WaitProgress progress(wait);
    VCardImportCount count;
    try {
        count = VCardImport(table(), fileName, &progress);
    } catch (...) {
        wait.Close();
        throw;
    }
    wait.Close();
    QString text = QStringLiteral("vCard: %1 neu, %2 aktualisiert.").arg(count.added).arg(count.updated);
    if (count.aborted)
        text += QStringLiteral(" Abgebrochen, die übrigen Karten wurden nicht eingelesen.");
    if (DBErrorList().isEmpty()) {
        ShowMsg(text);
        return;
    }
    text += QStringLiteral(" Nicht eingelesen:");
    if (toolForm()) {
        ShowMsg(QString(text + QStringLiteral(" siehe Liste.")), QStringLiteral("w"));
        toolForm()->dok(DBErrorList());
    } else {
        ShowMsg(QString(text + u'\n' + DBErrorList().join(u'\n')), QStringLiteral("w"), LineMarks::Keep);
    }
}

QString TAddrForm::AddrNaviFunc(TDBNavi *navigator, const QString &command)
{
    using Command = void (TAddrForm::*)();
    static const QHash<QString, Command> commands = {
        {QStringLiteral("vcardexport"), &TAddrForm::mnVCardExportClick},
        {QStringLiteral("vcardimport"), &TAddrForm::mnVCardImportClick},
        {QStringLiteral("letter"), &TAddrForm::mnLetterClick},
        {QStringLiteral("serialletter"), &TAddrForm::mnSerialLetterClick},
        {QStringLiteral("labels"), &TAddrForm::mnLabelsClick},
        {QStringLiteral("lettersettings"), &TAddrForm::mnLetterSettingsClick},
        {QStringLiteral("carddavsettings"), &TAddrForm::mnCardDavSettingsClick},
        {QStringLiteral("carddavsync"), &TAddrForm::mnCardDavSyncClick},
    };
    auto *form = qobject_cast<TAddrForm *>(formOf(navigator));
    if (form && commands.contains(command)) {
        (form->*commands.value(command))();
        return QString();
    }
    if (form && command == u"duplicate") {
        form->duplicateAddress();
        return QString();
    }
    return ListNaviFunc(navigator, command);
}

void TAddrForm::mnCardDavSettingsClick()
{
    CardDavSettingsDialog::edit();
}

void TAddrForm::mnCardDavSyncClick()
{
    CardDavSettingsDialog::synchronise(table());
}

void TAddrForm::mnLetterClick()
{
    AddressLetters(table(), OpenDocument).letter();
}

void TAddrForm::mnSerialLetterClick()
{
    AddressLetters(table(), OpenDocument).serialLetter();
}

void TAddrForm::mnLabelsClick()
{
    AddressLetters(table(), OpenDocument).labels();
}

void TAddrForm::mnLetterSettingsClick()
{
    AddressLetters(table(), OpenDocument).settings();
}
