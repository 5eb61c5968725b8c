#include "foundation/widgets/themeicons.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QString>

using namespace Qt::StringLiterals;

// Without a desktop theme every name the programs use comes from the bundled
// theme, at the sizes of menus and tool bars.
TEST(ThemeIcons, TheBundledThemeServesWhereTheDesktopHasNone)
{
    QIcon::setThemeName(QString());
    InstallIconTheme();
    for (const char *name : {"document-open", "document-save", "edit-copy", "edit-undo",
                             "format-text-bold", "format-justify-center", "go-first", "go-next",
                             "view-refresh", "help-browser", "de.brakkow.Velmora"}) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull()) << name;
        EXPECT_FALSE(icon.pixmap(16).isNull()) << name;
        EXPECT_FALSE(icon.pixmap(22).isNull()) << name;
    }
    EXPECT_TRUE(QIcon::fromTheme(u"no-such-icon-anywhere"_s).isNull());
}

// A desktop theme keeps its place; the bundled one only fills its gaps.
TEST(ThemeIcons, ADesktopThemeStaysTheTheme)
{
    QIcon::setThemeName(u"Adwaita"_s);
    InstallIconTheme();
    EXPECT_EQ(QIcon::themeName(), u"Adwaita"_s);
    EXPECT_EQ(QIcon::fallbackThemeName(), u"velmora"_s);
    EXPECT_FALSE(QIcon::fromTheme(u"de.brakkow.Scrivane"_s).isNull());
}
