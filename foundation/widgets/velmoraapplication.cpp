#include "foundation/widgets/velmoraapplication.h"

#include "foundation/localtime.h"

#include "foundation/folders.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/qtinteraction.h"
#include "foundation/widgets/terminationrequest.h"
#include "foundation/widgets/themeicons.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

QLocale VelmoraApplication::userLanguage()
{
    const QLocale user = QLocale::system();
    return user.language() == QLocale::C ? QLocale(QLocale::German, QLocale::Germany) : user;
}

void VelmoraApplication::installQtTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalog : {"qt", "qtwebengine"}) {
        auto translator = std::make_unique<QTranslator>(this);
        if (translator->load(userLanguage(), QString::fromLatin1(catalog), u"_"_s, folder)
            && installTranslator(translator.get()))
            translator.release();
    }
}

VelmoraApplication::VelmoraApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_interaction(std::make_unique<QtInteraction>())
{
    PinLocalTimeZone();
    QLocale::setDefault(QLocale::system());
    // Qt's own dialogs (files, fonts, colours, printing) in the user's language.
    installQtTranslations();
    setInteraction(m_interaction.get());
    InitFolders();
    new TerminationRequest(this);
    InstallIconTheme();
}

VelmoraApplication::~VelmoraApplication()
{
    setInteraction(nullptr);
}

bool VelmoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}
