#include "database_ui/navigator/toolform.h"

#include "foundation/messages.h"

namespace {

ToolForm *&installed()
{
    static ToolForm *form = nullptr;
    return form;
}

} // namespace

ToolForm *toolForm()
{
    return installed();
}

void setToolForm(ToolForm *form)
{
    installed() = form;
}

ToolForm *requireToolForm()
{
    if (!installed())
        ShowError(QStringLiteral("Die Datenbank-Werkzeuge sind nicht verfügbar."));
    return installed();
}
