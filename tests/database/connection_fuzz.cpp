// libFuzzer entry for connection texts: any text reads without a crash, and
// a password never survives masking.
#include "database/engines/connectionstring.h"
#include "database/engines/enginefactory.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ConnectionString string(text);
    (void)string.value({u"Driver", u"Server", u"Host", u"Port", u"Database", u"Uid", u"Socket", u"Options"});
    (void)sqliteFileName(text);
    const ConnectionString masked(ConnectionString::masked(text));
    if (string.isFileName() != masked.isFileName())
        abort();
    for (const char16_t *key : {u"Pwd", u"Password"}) {
        const QString password = masked.value(QStringView(key));
        if (!password.isEmpty() && password != u"***")
            abort();
    }
    return 0;
}
