#include "foundation/widgets/guarded.h"

#include "foundation/error.h"
#include "foundation/messages.h"

#include <exception>

using namespace Qt::StringLiterals;

void ShowCurrentException()
{
    try {
        throw;
    } catch (const VelmoraError &error) {
        ShowError(error.message(), LineMarks::Keep);
    } catch (const std::exception &error) {
        ShowError(QString::fromUtf8(error.what()), LineMarks::Keep);
    } catch (...) {
        ShowError(u"Unbekannter Fehler"_s);
    }
}

void RunGuarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        ShowCurrentException();
    }
}
