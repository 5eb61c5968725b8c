// libFuzzer entry for the foundation's readers of outside text: ini files,
// the text codec, the loose number and date parsers and the file sniffer.
// Any byte string must pass without a crash, a hang or a sanitizer report,
// and the invariants below must hold.
#include "foundation/filetypes.h"
#include "foundation/inifile.h"
#include "foundation/textfile.h"
#include "foundation/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    // Windows-1252 maps every byte and back.
    if (EncodeWindows1252(DecodeWindows1252(input)) != input)
        abort();

    TextFormat format;
    const QString text = DecodeText(input, &format);
    // Whatever was read is written back readably in the format chosen for it.
    const TextFormat keep = KeepFormatFor(format, text);
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString again = DecodeText(EncodeText(text, keep));
    again.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (keep.encoding != TextEncoding::Windows1252 || IsWindows1252Encodable(text)) {
        if (again != normalised)
            abort();
    }

    // The ini reader: its own output reads back the same.
    IniFile ini = IniFile::fromText(text);
    const QString serialised = ini.text();
    if (IniFile::fromText(serialised).text() != serialised)
        abort();
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section))
            (void)ini.value(section, key);
    }
    // Every value reads back exactly, also from the written text.
    ini.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), text.left(64));
    if (ini.value(QStringLiteral("fuzz"), QStringLiteral("key")) != text.left(64)
        || IniFile::fromText(ini.text()).value(QStringLiteral("fuzz"), QStringLiteral("key")) != text.left(64))
        abort();

    const QString line = text.left(256);
    (void)StrToIntLoose(line);
    (void)StrToFloatLoose(line);
    (void)StrToFloatLocal(line);
    (void)StrToDateLoose(line);
    (void)StrToDateTimeLoose(line);
    (void)IsYes(line);
    (void)ItemAt(line, QString(), 3);
    (void)ListWithout(line, QString(), 2);
    (void)RemoveEnclosed(line, QString(), 0, QStringLiteral("<>"));
    (void)HexTextToBin(line);
    (void)HtmlEntities(line, 2);
    (void)HtmlEntities(line, -2);
    (void)ShortenPath(line, 20);
    (void)SniffFileType(input);
    return 0;
}
