#include "database_ui/tool/dokpage.h"

#include "database_ui/tool/dbtool.h"
#include "database_ui/tool/pagefiles.h"

#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/widgets/printlines.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DokPage::DokPage(TdbTool &tool) : ToolPage(tool, u"tabDok"_s, u"Dokument"_s, {620, 420}, true)
{
    eDokTit = new QLineEdit(this);
    eDokTit->setObjectName(u"eDokTit"_s);
    lDok = new QListWidget(this);
    lDok->setObjectName(u"lDok"_s);
    QFont fixed(u"Courier New"_s);
    fixed.setStyleHint(QFont::TypeWriter);
    lDok->setFont(fixed);
    btPrint = button(u"btPrint"_s, u"&Drucken"_s);
    btCopy = button(u"btCopy"_s, u"&Copy"_s);
    btSave = button(u"btSave"_s, u"&Speichern.."_s);
    btCancel = cancelButton();
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(u"Titel"_s, this));
    title->addWidget(eDokTit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(lDok, 1);
    layout->addLayout(buttonRow({btPrint, btCopy, btSave, btCancel}));

    whenClicked(btPrint, [this] { print(); });
    whenClicked(btCopy, [this] { copy(); });
    whenClicked(btSave, [this] { save(); });
}

void DokPage::setLines(const QStringList &lines)
{
    lDok->clear();
    lDok->addItems(lines);
}

QStringList DokPage::lines() const
{
    QStringList result;
    for (int row = 0; row < lDok->count(); ++row)
        result.append(lDok->item(row)->text());
    return result;
}

void DokPage::print()
{
    if (ConfirmPrintLines(lDok->count()))
        PrintLines(lines(), eDokTit->text(), u"C"_s, 8, 0);
}

void DokPage::copy()
{
    interaction().setClipboardText(lines().join(u'\n'));
    ShowMsg(TranslateText(u"i_copy"_s, u"Kopiert"_s), u"i"_s);
}

void DokPage::save()
{
    SaveLinesAs(lines());
}
