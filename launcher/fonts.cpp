#include "launcher/fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace {

struct Substitute
{
    const char *family;
    const char *candidates[3];
};

constexpr Substitute kSubstitutes[] = {
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", "Noto Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans", "Noto Sans"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", "Noto Mono"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "Noto Serif"}},
    {"Times Roman", {"Liberation Serif", "DejaVu Serif", "Noto Serif"}},
};

} // namespace

QString SuiteFontFamily(const QString &windowsFamily)
{
    if (QFontDatabase::hasFamily(windowsFamily))
        return windowsFamily;
    for (const Substitute &substitute : kSubstitutes) {
        if (windowsFamily.compare(QLatin1String(substitute.family), Qt::CaseInsensitive) != 0)
            continue;
        for (const char *candidate : substitute.candidates) {
            const QString family = QLatin1String(candidate);
            if (QFontDatabase::hasFamily(family))
                return family;
        }
    }
    return windowsFamily;
}

void InstallFontSubstitutes()
{
    for (const Substitute &substitute : kSubstitutes) {
        const QString family = QLatin1String(substitute.family);
        const QString present = SuiteFontFamily(family);
        if (present != family)
            QFont::insertSubstitution(family, present);
    }
}
