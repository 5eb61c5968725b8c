#include "database_ui/datasource/memoeditor.h"

namespace {

MemoEditor *&installed()
{
    static MemoEditor *editor = nullptr;
    return editor;
}

} // namespace

MemoEditor *memoEditor()
{
    return installed();
}

void setMemoEditor(MemoEditor *editor)
{
    installed() = editor;
}
