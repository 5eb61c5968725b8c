#include "foundation/savefile.h"

#include "foundation/atomicfile.h"

void SaveFile(const QString &fileName, const QByteArray &data)
{
    AtomicFile file(fileName);
    file.write(data);
    file.commit();
}
