#include "programs/editor/editormain.h"

#include "foundation/widgets/userguide.h"
#include "launcher/about/aboutbox.h"

#include <QAction>
#include <QMenu>

TEditorMain::TEditorMain(QWidget *parent)
    : TTextForm(parent)
{
    setObjectName(QStringLiteral("EditorMain"));
    mnHelp()->menuAction()->setVisible(true);
    AddUserGuideEntry(mnHelp());
    mnHome()->setVisible(true);
    mnInfo()->setVisible(true);
    connect(mnInfo(), &QAction::triggered, this, &TEditorMain::Info1Click);
}

void TEditorMain::Info1Click()
{
    if (m_aboutBox)
        m_aboutBox->exec();
}
