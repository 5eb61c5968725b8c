#include "foundation/interaction.h"

#include <QTextStream>

namespace {

class HeadlessInteraction final : public Interaction
{
public:
    Button message(const QString &text, DialogType, Buttons buttons) override
    {
        QTextStream(stderr) << text << Qt::endl;
        if (buttons & No)
            return No;
        if (buttons & Cancel)
            return Cancel;
        return Ok;
    }
    bool inputText(const QString &, const QString &, QString &) override { return false; }
    QString openFileName(const FileDialog &) override { return {}; }
    QStringList openFileNames(const FileDialog &) override { return {}; }
    QString saveFileName(const FileDialog &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    bool chooseFont(QFont &) override { return false; }
    bool choosePrinter(QPrinter &) override { return false; }
    QString clipboardText() override { return m_clipboard; }
    void setClipboardText(const QString &text) override { m_clipboard = text; }

private:
    QString m_clipboard;
};

Interaction *&installed()
{
    static Interaction *current = nullptr;
    return current;
}

} // namespace

Interaction &interaction()
{
    static HeadlessInteraction headless;
    Interaction *current = installed();
    return current ? *current : headless;
}

void setInteraction(Interaction *implementation)
{
    installed() = implementation;
}
