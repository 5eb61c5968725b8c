#include "database/engines/germansortkey.h"

#include <algorithm>
#include <iterator>
#include <utility>

QString GermanSortKey(QStringView text)
{
    static const std::pair<char16_t, QLatin1String> expanded[] = {
        {u'ä', QLatin1String("ae")}, {u'ö', QLatin1String("oe")}, {u'ü', QLatin1String("ue")}, {u'ß', QLatin1String("ss")}};
    const QString folded = text.toString().toCaseFolded();
    QString key;
    key.reserve(folded.size() + 4);
    for (const QChar c : folded) {
        const auto *expansion = std::find_if(std::begin(expanded), std::end(expanded),
                                             [c](const auto &entry) { return entry.first == c.unicode(); });
        if (expansion != std::end(expanded))
            key += expansion->second;
        else if (c.decompositionTag() == QChar::Canonical)
            key += c.decomposition().at(0);   // the base letter without its marks
        else if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    }
    return key;
}
