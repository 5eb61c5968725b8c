#pragma once

#include "foundation/interaction.h"

// The interaction of the programs: Qt's standard dialogs with the German
// captions and buttons of the suite.
class QtInteraction final : public Interaction
{
public:
    // The caption of a message dialog of this type.
    static QString caption(DialogType type);

    Button message(const QString &text, DialogType type, Buttons buttons) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value) override;
    QString openFileName(const FileDialog &dialog) override;
    QStringList openFileNames(const FileDialog &dialog) override;
    QString saveFileName(const FileDialog &dialog) override;
    QString folderName(const QString &caption, const QString &folder) override;
    bool chooseFont(QFont &font) override;
    bool choosePrinter(QPrinter &printer) override;
    Button dialog(QDialog &dialog) override;
    QString clipboardText() override;
    void setClipboardText(const QString &text) override;
};
