#include "database_ui/tool/sqlpage.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/pagefiles.h"

#include "foundation/textfile.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SqlPage::SqlPage(TdbTool &tool) : ToolPage(tool, u"tabSQL"_s, u"SQL"_s, {560, 340}, true)
{
    mSQL = new QPlainTextEdit(this);
    mSQL->setObjectName(u"mSQL"_s);
    mSQL->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    btLoad = button(u"btLoad"_s, u"&Laden.."_s);
    btSave = button(u"btSave"_s, u"&Speichern.."_s);
    btOk = okButton();
    btCancel = cancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mSQL, 1);
    layout->addLayout(buttonRow({btLoad, btSave, btOk, btCancel}));

    whenClicked(btLoad, [this] {
        const QString fileName = ChooseTextFile();
        if (fileName.isEmpty())
            return;
        mSQL->setPlainText(ReadTextFile(fileName));
        m_tool.FileName = fileName;
        m_tool.Resu = true;
    });
    whenClicked(btSave, [this] { SaveLinesAs(TextLines(mSQL->toPlainText())); });
}
