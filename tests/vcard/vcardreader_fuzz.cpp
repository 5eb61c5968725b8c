// libFuzzer entry for vCard files: any bytes give cards and errors, each
// error with a line of the input and a message, without a crash or a
// sanitizer report.
#include "database/vcard/vcardreader.h"
#include "database/vcard/vcardtext.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const VCardReader reader(bytes);
    const int lines = int(bytes.count('\n') + bytes.count('\r')) + 1;
    for (const VCardReader::Error &error : reader.errors()) {
        if (error.message.isEmpty() || error.line < 1 || error.line > lines)
            abort();
    }
    for (const VCard &card : reader.cards()) {
        for (const VCardProperty &property : card.properties) {
            if (property.name.isEmpty() || property.line < card.line)
                abort();
            VCardComponents(property.value, u';', card.isLegacy());
            (void)property.hasType(QStringLiteral("work"));
        }
    }
    return 0;
}
