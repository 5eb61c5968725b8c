#pragma once

#include "foundation/interaction.h"

#include <QList>

#include <functional>
#include <QQueue>
#include <QString>

// Records every exchange and answers from queues; an empty queue gives the
// answer a user who cancels would give.
class ScriptedInteraction : public Interaction
{
public:
    struct Shown
    {
        QString text;
        DialogType type;
        Buttons buttons;
    };

    ScriptedInteraction();
    ~ScriptedInteraction() override;

    QList<Shown> messages;
    QQueue<Button> buttonAnswers;
    QQueue<QString> inputAnswers;    // a null QString cancels the input box
    QQueue<QString> fileAnswers;     // for open, save and folder dialogs
    QQueue<QString> filterAnswers;   // the filter entries chosen in them, where asked
    QStringList inputPrompts;
    QList<FileDialog> fileDialogs;
    // The names a save dialog asked about itself before giving them back, as
    // the real one does for an existing file unless told not to; the user
    // agrees there.
    QStringList dialogOverwriteQuestions;
    int fontDialogs = 0;
    int printDialogs = 0;
    // When set, the print dialog's answer: it may set the printer up.
    std::function<bool(QPrinter &)> printerAnswer;
    QString clipboard;
    // The captions of the built dialogs shown. When set, dialogAnswer plays
    // the user of such a dialog (it may type into its controls); else the
    // dialog takes the next of buttonAnswers.
    QStringList dialogCaptions;
    std::function<Button(QDialog &)> dialogAnswer;

    Button message(const QString &text, DialogType type, Buttons buttons) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value) override;
    QString openFileName(const FileDialog &dialog) override;
    QStringList openFileNames(const FileDialog &dialog) override;
    QString saveFileName(const FileDialog &dialog) override;
    QString folderName(const QString &caption, const QString &folder) override;
    bool chooseFont(QFont &font) override;
    bool choosePrinter(QPrinter &printer) override;
    Button dialog(QDialog &dialog) override;
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString &text) override { clipboard = text; }

    // The text of the last message shown, empty when none was.
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
};
