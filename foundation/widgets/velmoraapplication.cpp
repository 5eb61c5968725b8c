#include "foundation/widgets/velmoraapplication.h"

#include "foundation/localtime.h"

#include "foundation/error.h"
#include "foundation/folders.h"
#include "foundation/messages.h"
#include "foundation/widgets/qtinteraction.h"
#include "foundation/widgets/terminationrequest.h"
#include "foundation/widgets/themeicons.h"

#include <QLocale>

#include <exception>

using namespace Qt::StringLiterals;

void ShowCurrentException()
{
    try {
        throw;
    } catch (const VelmoraError &error) {
        ShowError(error.message());
    } catch (const std::exception &error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(u"Unbekannter Fehler"_s);
    }
}

VelmoraApplication::VelmoraApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_interaction(std::make_unique<QtInteraction>())
{
    PinLocalTimeZone();
    QLocale::setDefault(QLocale::system());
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
