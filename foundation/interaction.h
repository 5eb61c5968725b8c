#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

class QDialog;
class QFont;
class QPrinter;

// Every modal exchange with the user passes through one Interaction: message
// dialogs, questions, input boxes, file, folder, font and print dialogs and the
// clipboard. The programs install the Qt dialogs; tests install a scripted one
// that records what was shown and answers from a queue; without either, the
// headless default answers "no" / "cancel" and writes messages to stderr.
class Interaction
{
public:
    enum class DialogType { Warning, Error, Information, Confirmation, Custom };

    enum Button {
        NoButton = 0x0,
        Ok = 0x1,
        Cancel = 0x2,
        Yes = 0x4,
        No = 0x8,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
        All = 0x80
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct FileDialog
    {
        QString caption;
        QString folder;
        QString fileName;
        // Qt filter text, for example "Textdateien (*.txt);;Alle Dateien (*)".
        QString filter;
        // A save dialog asks before an existing file is chosen, unless the
        // caller asks itself.
        bool confirmOverwrite = true;
        // When given: the filter entry shown first, and afterwards the one
        // the user chose.
        QString *selectedFilter = nullptr;
    };

    virtual ~Interaction() = default;

    // A modal message dialog; returns the button chosen (Cancel when closed).
    virtual Button message(const QString &text, DialogType type, Buttons buttons) = 0;
    // An input box; false when cancelled, else value holds the text entered.
    virtual bool inputText(const QString &caption, const QString &prompt, QString &value) = 0;
    // Empty when cancelled.
    virtual QString openFileName(const FileDialog &dialog) = 0;
    virtual QStringList openFileNames(const FileDialog &dialog) = 0;
    virtual QString saveFileName(const FileDialog &dialog) = 0;
    virtual QString folderName(const QString &caption, const QString &folder) = 0;
    // False when cancelled; font is changed only on acceptance.
    virtual bool chooseFont(QFont &font) = 0;
    // False when cancelled; the printer is set up only on acceptance.
    virtual bool choosePrinter(QPrinter &printer) = 0;
    // A dialog the program built itself (the dialog builder's, the record
    // editor's), shown modally; the button that closed it, Cancel when it
    // was closed otherwise. Its buttons end it with done(Button). Without a
    // screen it is never shown and answers Cancel.
    virtual Button dialog(QDialog &dialog) { return Cancel; }

    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString &text) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Interaction::Buttons)

// The interaction in force; never null.
Interaction &interaction();
// Installs an interaction (not owned); nullptr restores the headless default.
void setInteraction(Interaction *implementation);
