#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class SqlTable;

// "CardDAV-Einstellungen": the server's or address book's URL, the user
// name and whether to sync when the address book opens, kept in the
// program's ini file (section "CardDAV"), and the password, kept as
// CardDavPassword says: never in a file or a log. "Verbindung testen" looks for the address book.
// A server certificate the system does not trust is shown with its
// fingerprint; accepted once, its digest is kept (key "Certificate").
class CardDavSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CardDavSettingsDialog(QWidget *parent = nullptr);

    // Shows the settings and keeps them on OK; true when kept.
    static bool edit();
    // Syncs the addresses of table (its before-post hook set) with the
    // address book, with progress and "Abbrechen", the conflicts and the
    // first deletions asked, and shows what was done. Asks for the settings
    // first when they are missing.
    static void synchronise(SqlTable &table);
    // Whether the address book syncs when it opens ("SyncAtStart").
    static bool syncsAtStart();

    QLineEdit *urlEdit() const { return m_url; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QCheckBox *syncAtStartBox() const { return m_syncAtStart; }
    QLabel *testResult() const { return m_result; }
    // "Verbindung testen": the address book found, or why none was.
    void testConnection();

private:
    QLineEdit *m_url;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLabel *m_result;
    QCheckBox *m_syncAtStart;
};
