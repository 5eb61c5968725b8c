#include "modules/carddavsettings.h"

#include "modules/carddavpassword.h"

#include "database/carddav/carddavbook.h"
#include "database/carddav/carddavsync.h"
#include "database/carddav/davclient.h"
#include "database/dataset/sqltable.h"
#include "database_ui/wait/frmwait.h"
#include "database_ui/wait/waitprogress.h"
#include "foundation/error.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/widgets/guarded.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"CardDAV"_s;
const QString SyncAtStartKey = u"SyncAtStart"_s;

QString readable(const QByteArray &card)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(card).split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts)) {
        static const QStringList hidden{u"BEGIN"_s, u"END"_s, u"VERSION"_s, u"PRODID"_s, u"X-VELMORA"_s, u"PHOTO"_s, u" "_s};
        if (std::none_of(hidden.cbegin(), hidden.cend(), [&](const QString &word) { return line.startsWith(word); }))
            lines.append(line);
    }
    return lines.join(u'\n');
}

CardDavResolution askConflict(const CardDavConflict &conflict)
{
    const Interaction::Button answer = MsgDialog(
        u"Die Adresse \"%1\" wurde hier und auf dem Server geändert.\n\nHier:\n%2\n\nAuf dem Server:\n%3\n\n"
        "Ja: diese Fassung behalten. Nein: die Fassung des Servers übernehmen. Alle: beide behalten. "
        "Abbrechen: offen lassen bis zum nächsten Abgleich."_s.arg(conflict.name, readable(conflict.local),
                                                                     readable(conflict.server)),
        Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No | Interaction::All | Interaction::Cancel);
    switch (answer) {
    case Interaction::Yes:
        return CardDavResolution::Local;
    case Interaction::No:
        return CardDavResolution::Server;
    case Interaction::All:
        return CardDavResolution::Both;
    default:
        return CardDavResolution::Leave;
    }
}

bool askDeletions(int here, int there)
{
    return MsgDialog(u"Beim Abgleich sind %1 Adressen hier zu löschen, weil sie auf dem Server gelöscht wurden, und %2 "
                     "auf dem Server, weil sie hier gelöscht wurden. Sollen Löschungen künftig auf die andere Seite "
                     "übertragen werden? Mit \"Nein\" bleibt alles, wie es ist."_s
                         .arg(here)
                         .arg(there),
                     Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No)
           == Interaction::Yes;
}

// The address book the URL leads to. A certificate the system does not
// trust is asked about once: accepted, its digest is kept and trusted.
QUrl discover(DavClient &client, const QUrl &url)
{
    client.setAcceptedCertificate(ReadIniValue(Section, u"Certificate"_s).toLatin1());
    try {
        return CardDavBook::discover(client, url);
    } catch (const DavCertificateError &error) {
        QString fingerprint;
        for (qsizetype i = 0; i < error.sha256().size(); i += 2)
            fingerprint += (i > 0 ? u":"_s : QString()) + QString::fromLatin1(error.sha256().mid(i, 2)).toUpper();
        if (MsgDialog(u"%1\n\nFingerabdruck (SHA-256): %2\n\nDiesem Zertifikat künftig vertrauen? Nur wenn der "
                      "Fingerabdruck der des Servers ist."_s.arg(error.message(), fingerprint),
                      Interaction::DialogType::Warning, Interaction::Yes | Interaction::No)
            != Interaction::Yes)
            throw;
        WriteIniValue(Section, u"Certificate"_s, QString::fromLatin1(error.sha256()));
        client.setAcceptedCertificate(error.sha256());
        return CardDavBook::discover(client, url);
    }
}

QString summary(const CardDavReport &report)
{
    QStringList lines{u"Abgleich mit dem Adressbuch beendet."_s,
                      u"Gesendet: %1 neu, %2 geändert."_s.arg(report.sentNew).arg(report.sentChanged),
                      u"Empfangen: %1 neu, %2 geändert."_s.arg(report.receivedNew).arg(report.receivedChanged),
                      u"Gelöscht: %1 hier, %2 auf dem Server."_s.arg(report.deletedHere).arg(report.deletedThere)};
    if (report.conflictsResolved > 0)
        lines.append(u"Konflikte gelöst: %1."_s.arg(report.conflictsResolved));
    if (!report.conflictsLeft.isEmpty())
        lines.append(u"Offen gelassen: %1."_s.arg(report.conflictsLeft.join(u", "_s)));
    lines.append(report.notes);
    return lines.join(u'\n');
}

} // namespace

CardDavSettingsDialog::CardDavSettingsDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"CardDAV-Einstellungen"_s);
    auto *layout = new QFormLayout(this);
    m_url = new QLineEdit(ReadIniValue(Section, u"Url"_s), this);
    m_url->setObjectName(u"edUrl"_s);
    m_url->setPlaceholderText(u"https://server.example/ oder die Adresse des Adressbuchs"_s);
    m_user = new QLineEdit(ReadIniValue(Section, u"User"_s), this);
    m_user->setObjectName(u"edUser"_s);
    m_password = new QLineEdit(CardDavPassword::read(m_url->text(), m_user->text()), this);
    m_password->setObjectName(u"edPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    layout->addRow(u"Adresse (URL)"_s, m_url);
    layout->addRow(u"Benutzer"_s, m_user);
    layout->addRow(u"Kennwort"_s, m_password);
    auto *why = new QLabel(CardDavPassword::whereKept(), this);
    why->setObjectName(u"lbPasswordKept"_s);
    why->setWordWrap(true);
    layout->addRow(why);
    auto *test = new QPushButton(u"Verbindung testen"_s, this);
    test->setObjectName(u"btTest"_s);
    m_result = new QLabel(this);
    m_result->setObjectName(u"lbResult"_s);
    m_result->setWordWrap(true);
    layout->addRow(test, m_result);
    m_syncAtStart = new QCheckBox(u"Beim Öffnen des Adressbuchs abgleichen"_s, this);
    m_syncAtStart->setObjectName(u"cbSyncAtStart"_s);
    m_syncAtStart->setChecked(syncsAtStart());
    layout->addRow(m_syncAtStart);
    // The test waits in an event loop of its own: no second test meanwhile.
    connect(test, &QPushButton::clicked, this, Guarded([this, test] {
        test->setEnabled(false);
        const auto again = qScopeGuard([test] { test->setEnabled(true); });
        testConnection();
    }));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Abbrechen"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(Interaction::Ok); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(Interaction::Cancel); });
    layout->addRow(buttons);
}

void CardDavSettingsDialog::testConnection()
{
    DavClient client(m_user->text().trimmed(), m_password->text());
    try {
        const QUrl book = discover(client, QUrl(m_url->text().trimmed()));
        m_result->setText(u"Verbunden: %1"_s.arg(book.toDisplayString(QUrl::RemoveUserInfo)));
    } catch (const VelmoraError &error) {
        m_result->setText(error.message());
    }
}

bool CardDavSettingsDialog::edit()
{
    CardDavSettingsDialog dialog;
    if (interaction().dialog(dialog) != Interaction::Ok)
        return false;
    const QString url = dialog.m_url->text().trimmed();
    const QString user = dialog.m_user->text().trimmed();
    WriteIniValue(Section, u"Url"_s, url);
    WriteIniValue(Section, u"User"_s, user);
    WriteIniValue(Section, SyncAtStartKey, dialog.m_syncAtStart->isChecked() ? u"1"_s : u"0"_s);
    CardDavPassword::store(url, user, dialog.m_password->text());
    return true;
}

void CardDavSettingsDialog::synchronise(SqlTable &table)
{
    if (!table.isActive())
        return;
    const auto password = [] { return CardDavPassword::read(ReadIniValue(Section, u"Url"_s), ReadIniValue(Section, u"User"_s)); };
    if (ReadIniValue(Section, u"Url"_s).isEmpty() || (password().isEmpty() && !ReadIniValue(Section, u"User"_s).isEmpty())) {
        if (!edit() || ReadIniValue(Section, u"Url"_s).isEmpty())
            return;
    }
    TfrmWait wait;
    wait.setBackgroundModeAvailable(false);
    wait.Show(u"Die Adressen werden abgeglichen …"_s);
    wait.ShowFormOnTimer();
    WaitProgress progress(wait);
    DavClient client(ReadIniValue(Section, u"User"_s), password());
    client.setCancelled([&progress] { return progress.aborted(); });
    CardDavSync::Handlers handlers;
    handlers.conflict = askConflict;
    handlers.confirmDeletions = askDeletions;
    handlers.progress = [&progress](int done, int total) {
        progress.started(total);
        progress.advanced(done);
        return !progress.aborted();
    };
    CardDavReport report;
    try {
        const RecordKept place(table);
        CardDavBook book(client, discover(client, QUrl(ReadIniValue(Section, u"Url"_s))));
        report = CardDavSync(table, book, handlers).run();
    } catch (...) {
        wait.Close();
        table.refresh();
        throw;
    }
    wait.Close();
    table.refresh();
    ShowMsg(summary(report), report.conflictsLeft.isEmpty() ? u"i"_s : u"w"_s);
}

bool CardDavSettingsDialog::syncsAtStart()
{
    return ReadIniValue(Section, SyncAtStartKey) == u"1";
}
