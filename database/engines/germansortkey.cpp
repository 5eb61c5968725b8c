#include "database/engines/germansortkey.h"

QString GermanSortKey(QStringView text)
{
    const QString folded = text.toString().toCaseFolded();
    QString key;
    key.reserve(folded.size() + 4);
    for (const QChar c : folded) {
        switch (c.unicode()) {
        case u'ä':
            key += QLatin1String("ae");
            continue;
        case u'ö':
            key += QLatin1String("oe");
            continue;
        case u'ü':
            key += QLatin1String("ue");
            continue;
        case u'ß':
            key += QLatin1String("ss");
            continue;
        default:
            break;
        }
        if (c.decompositionTag() == QChar::Canonical) {
            // The base letter without its marks.
            const QString parts = c.decomposition();
            key += parts.at(0);
            continue;
        }
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    }
    return key;
}
