#include "scriptedinteraction.h"

#include <QFileInfo>

#ifdef VELMORA_TEST_GUI
#include <QDialog>
#endif

ScriptedInteraction::ScriptedInteraction()
{
    setInteraction(this);
}

ScriptedInteraction::~ScriptedInteraction()
{
    setInteraction(nullptr);
}

Interaction::Button ScriptedInteraction::message(const QString &text, DialogType type,
                                                 Buttons buttons)
{
    messages.append({text, type, buttons});
    if (!buttonAnswers.isEmpty())
        return buttonAnswers.dequeue();
    if (buttons & No)
        return No;
    if (buttons & Cancel)
        return Cancel;
    return Ok;
}

bool ScriptedInteraction::inputText(const QString &, const QString &prompt, QString &value)
{
    inputPrompts.append(prompt);
    if (inputAnswers.isEmpty())
        return false;
    const QString answer = inputAnswers.dequeue();
    if (answer.isNull())
        return false;
    value = answer;
    return true;
}

QString ScriptedInteraction::openFileName(const FileDialog &dialog)
{
    fileDialogs.append(dialog);
    if (dialog.selectedFilter && !filterAnswers.isEmpty())
        *dialog.selectedFilter = filterAnswers.dequeue();
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QStringList ScriptedInteraction::openFileNames(const FileDialog &dialog)
{
    const QString name = openFileName(dialog);
    return name.isEmpty() ? QStringList() : QStringList{name};
}

QString ScriptedInteraction::saveFileName(const FileDialog &dialog)
{
    const QString name = openFileName(dialog);
    if (dialog.confirmOverwrite && !name.isEmpty() && QFileInfo::exists(name))
        dialogOverwriteQuestions.append(name);
    return name;
}

QString ScriptedInteraction::folderName(const QString &caption, const QString &folder)
{
    FileDialog dialog;
    dialog.caption = caption;
    dialog.folder = folder;
    return openFileName(dialog);
}

bool ScriptedInteraction::chooseFont(QFont &)
{
    ++fontDialogs;
    return false;
}

bool ScriptedInteraction::choosePrinter(QPrinter &printer)
{
    ++printDialogs;
    return printerAnswer && printerAnswer(printer);
}

Interaction::Button ScriptedInteraction::dialog(QDialog &dialog)
{
#ifdef VELMORA_TEST_GUI
    dialogCaptions.append(dialog.windowTitle());
#endif
    if (dialogAnswer)
        return dialogAnswer(dialog);
    return buttonAnswers.isEmpty() ? Cancel : buttonAnswers.dequeue();
}
