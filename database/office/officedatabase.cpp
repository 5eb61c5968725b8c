#include "database/office/officedatabase.h"

#include "database/adolib/adolib.h"
#include "database/office/dbx.h"

#include <memory>

namespace {

std::unique_ptr<Tdbx> &dbx()
{
    static std::unique_ptr<Tdbx> instance;
    return instance;
}

} // namespace

TADOLib &ADOLib()
{
    static TADOLib instance;
    return instance;
}

Tdbx &Dbx()
{
    if (!dbx())
        dbx() = std::make_unique<Tdbx>(ADOLib());
    return *dbx();
}

bool HasDbx()
{
    return bool(dbx());
}
