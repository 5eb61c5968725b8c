#include "database/engines/jetheader.h"

#include <QByteArrayView>
#include <QFile>

bool IsJetFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(19);
    const QByteArrayView lead("\x00\x01\x00\x00", 4);
    return head.startsWith(lead)
           && (head.sliced(4) == QByteArrayView("Standard Jet DB") || head.sliced(4) == QByteArrayView("Standard ACE DB"));
}
