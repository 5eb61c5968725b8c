// libFuzzer entry for the RTF reader: any byte string must read without a
// crash, a hang or a sanitizer report, and writing the result must work too.
#include "formats/rtf/rtfreader.h"
#include "formats/rtf/rtfwriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    RtfReader().read(input, &document);
    const QByteArray rtf = RtfWriter::write(document);
    QTextDocument again;
    if (!RtfReader().read(rtf, &again))
        abort(); // the writer's own output must always be well-formed
    return 0;
}
