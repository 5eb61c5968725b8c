#include "foundation/widgets/qtinteraction.h"

#include "foundation/widgets/dockform.h"

#include "foundation/folders.h"
#include "foundation/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPrintDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

struct ButtonText
{
    Interaction::Button button;
    QMessageBox::ButtonRole role;
    QString text;
};

const QList<ButtonText> &buttonTexts()
{
    static const QList<ButtonText> texts = {
        {Interaction::Yes, QMessageBox::YesRole, u"&Ja"_s},
        {Interaction::No, QMessageBox::NoRole, u"&Nein"_s},
        {Interaction::Ok, QMessageBox::AcceptRole, u"OK"_s},
        {Interaction::Cancel, QMessageBox::RejectRole, u"Abbrechen"_s},
        {Interaction::Abort, QMessageBox::RejectRole, u"&Abbrechen"_s},
        {Interaction::Retry, QMessageBox::AcceptRole, u"&Wiederholen"_s},
        {Interaction::Ignore, QMessageBox::AcceptRole, u"&Ignorieren"_s},
        {Interaction::All, QMessageBox::AcceptRole, u"&Alle"_s},
    };
    return texts;
}

QMessageBox::Icon iconOf(Interaction::DialogType type)
{
    switch (type) {
    case Interaction::DialogType::Warning:
        return QMessageBox::Warning;
    case Interaction::DialogType::Error:
        return QMessageBox::Critical;
    case Interaction::DialogType::Information:
        return QMessageBox::Information;
    case Interaction::DialogType::Confirmation:
        return QMessageBox::Question;
    case Interaction::DialogType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

QWidget *dialogParent()
{
    // Above the dialog that holds the user, even when no window is active
    // just after another box closed: a message under an always-on-top tool
    // dialog would leave the program looking frozen.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return MainForm();
}

QString startFolder(const QString &folder)
{
    // Dialogs without an initial folder start in the current directory.
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

} // namespace

QString QtInteraction::caption(DialogType type)
{
    switch (type) {
    case DialogType::Warning:
        return TranslateText(u"Warning"_s, u"Warnung"_s);
    case DialogType::Error:
        return TranslateText(u"Error"_s, u"Fehler"_s);
    case DialogType::Information:
        return TranslateText(u"Information"_s, u"Informationen"_s);
    case DialogType::Confirmation:
        return TranslateText(u"Confirmation"_s, u"Bestätigen"_s);
    case DialogType::Custom:
        break;
    }
    return TranslateText(u"Custom"_s, ApplicationTitle());
}

Interaction::Button QtInteraction::message(const QString &text, DialogType type, Buttons buttons)
{
    QMessageBox box(iconOf(type), caption(type), text, QMessageBox::NoButton, dialogParent());
    QList<QPair<QAbstractButton *, Button>> added;
    for (const ButtonText &entry : buttonTexts()) {
        if (!(buttons & entry.button))
            continue;
        QString label = entry.text;
        if (HasTranslationTable()) {
            const QString plain = QString(label).remove(u'&');
            label = TranslateText(u"bt."_s + plain, TranslateText(plain, label));
        }
        added.append({box.addButton(label, entry.role), entry.button});
    }
    if (added.isEmpty())
        added.append({box.addButton(u"OK"_s, QMessageBox::AcceptRole), Ok});
    box.setDefaultButton(qobject_cast<QPushButton *>(added.first().first));
    // A short text makes a narrow box, whose title bar then cuts the caption:
    // the box is at least as wide as the caption and the frame's buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        constexpr int FrameButtons = 120;
        const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + FrameButtons;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    for (const auto &[widget, button] : added) {
        if (box.clickedButton() == widget)
            return button;
    }
    return Cancel;
}

bool QtInteraction::inputText(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString entered = QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal,
                                                  value, &ok);
    if (ok)
        value = entered;
    return ok;
}

QString QtInteraction::openFileName(const FileDialog &dialog)
{
    const QString start = dialog.fileName.isEmpty() ? startFolder(dialog.folder)
                                                    : QDir(startFolder(dialog.folder)).filePath(dialog.fileName);
    return QFileDialog::getOpenFileName(dialogParent(), dialog.caption, start, dialog.filter, dialog.selectedFilter);
}

QStringList QtInteraction::openFileNames(const FileDialog &dialog)
{
    return QFileDialog::getOpenFileNames(dialogParent(), dialog.caption, startFolder(dialog.folder),
                                         dialog.filter);
}

QString QtInteraction::saveFileName(const FileDialog &dialog)
{
    const QString start = dialog.fileName.isEmpty() ? startFolder(dialog.folder)
                                                    : QDir(startFolder(dialog.folder)).filePath(dialog.fileName);
    const QFileDialog::Options options =
        dialog.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(dialogParent(), dialog.caption, start, dialog.filter,
                                        dialog.selectedFilter, options);
}

QString QtInteraction::folderName(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, startFolder(folder));
}

bool QtInteraction::chooseFont(QFont &font)
{
    // The dialog lists installed families and styles only: a name the
    // system maps to another family ("Sans Serif", "Courier New") would
    // preselect the first entry instead, so it starts on what is drawn.
    const QFontInfo drawn(font);
    QFont shown = font;
    shown.setFamilies({drawn.family()});
    shown.setStyleName(drawn.styleName());
    shown.setPointSizeF(drawn.pointSizeF());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, shown, dialogParent());
    if (ok)
        font = chosen;
    return ok;
}

bool QtInteraction::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

Interaction::Button QtInteraction::dialog(QDialog &dialog)
{
    const int result = dialog.exec();
    return result == QDialog::Rejected ? Cancel : static_cast<Button>(result);
}

QString QtInteraction::clipboardText()
{
    return QApplication::clipboard()->text();
}

void QtInteraction::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}
