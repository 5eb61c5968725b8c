// libFuzzer entry for the multistatus answers of a WebDAV server: any bytes
// give responses or a VelmoraError, without a crash or a sanitizer report.
#include "database/carddav/davxml.h"
#include "foundation/error.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const DavMultiStatus answer = ParseMultiStatus(bytes);
        for (const DavResponse &response : answer.responses) {
            // No size bound for the card: a document's own entities may make it longer.
            if (response.status != 0 && (response.status < 100 || response.status > 599))
                abort();
        }
    } catch (const VelmoraError &error) {
        if (error.message().isEmpty())
            abort();
    }
    return 0;
}
