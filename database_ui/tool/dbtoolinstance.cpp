#include "database_ui/tool/dbtoolinstance.h"

#include "database_ui/tool/dbtool.h"

#include <QPointer>

namespace {

QPointer<TdbTool> &instance()
{
    static QPointer<TdbTool> tool;
    return tool;
}

} // namespace

void CreateDbTool(QWidget *owner)
{
    if (!instance())
        instance() = new TdbTool(owner);
}

void DestroyDbTool()
{
    delete instance().data();
}

TdbTool *DbTool()
{
    CreateDbTool(nullptr);
    return instance();
}
