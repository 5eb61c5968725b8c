#include <gtest/gtest.h>

#include <QLocale>

#ifdef VELMORA_TEST_GUI
#include "foundation/widgets/themeicons.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Locale-dependent parsers are tested against a German user.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestApplication app(argc, argv);
#ifdef VELMORA_TEST_GUI
    // The icons the programs show, as the programs install them.
    InstallIconTheme();
#endif
    return RUN_ALL_TESTS();
}
