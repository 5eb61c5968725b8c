#include "database_ui/datasource/errordisplay.h"

#include "database/engines/databaseerror.h"
#include "foundation/messages.h"

void showingDatabaseErrors(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DatabaseError &error) {
        ShowError(error.message());
    }
}
