// libFuzzer entry for the button file: any bytes must build a bar without a
// crash, before and after the programs are resolved, and resolving leaves no
// program line without a program.
#include "foundation/textfile.h"
#include "launcher/buttonlist.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkBar(const QList<CatBt::Category> &bar)
{
    for (const CatBt::Category &category : bar) {
        for (const CatBt::Button &button : category.buttons) {
            // A button always has an identifier that is neither a comment
            // nor a category, and a value to act on.
            if (button.hint.isEmpty() || button.hint.startsWith(u';') || button.hint.startsWith(u'@'))
                abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    ButtonList list;
    list.setText(DecodeText(input));
    checkBar(list.categories());
    for (const QString &line : list.lines())
        list.parameters(ButtonList::nameOf(line));
    // Empty names and names beginning with "x" count as missing programs.
    list.resolvePrograms([](const QString &program) {
        return program.isEmpty() || program.startsWith(u'x') ? QString()
                                                             : QStringLiteral("/bin/") + program;
    });
    checkBar(list.categories());
    for (const QString &line : list.lines()) {
        const QString name = ButtonList::nameOf(line);
        const QString value = line.mid(name.size() + 1);
        if (name.startsWith(QLatin1String("acApp_"))
            && !value.section(u',', 2).startsWith(QLatin1String("/bin/")))
            abort();
    }
    return 0;
}
