#include "database_ui/navigator/tdbnavi.h"

#include "database/dbmod/backup.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/dbstate.h"
#include "database/dbmod/exportfile.h"
#include "database/dbmod/exportlines.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/filterconditions.h"
#include "database/dbmod/import.h"
#include "database/dbmod/recordcopy.h"
#include "database/engines/databaseerror.h"
#include "database_ui/navigator/toolform.h"
#include "database_ui/recedit/tdbrecedit.h"
#include "foundation/folders.h"
#include "foundation/savefiledialog.h"
#include "foundation/interaction.h"
#include "foundation/messages.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/singleform.h"
#include "foundation/widgets/wrapbar.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString &backupFilter()
{
    static const QString filter = QStringLiteral("Tab. Backup (cds,tab) (*.cds *.tab)");
    return filter;
}

} // namespace

TDBNavi::TDBNavi(QWidget *parent)
    : QFrame(parent), m_toolBar(new WrapBar(this)), m_toolMenu(new QMenu(this)), m_recordCounter(new QToolButton(this))
{
    setObjectName(QStringLiteral("DBNavi"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolMenu->setObjectName(QStringLiteral("mnTool"));

    m_recordCounter->setObjectName(QStringLiteral("lRec"));
    m_recordCounter->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_recordCounter, &QToolButton::clicked, this, Guarded([this] { lRecClick(); }));
    m_parts.insert(QStringLiteral("lRec"), m_toolBar->addWidget(m_recordCounter));

    const QString none;
    addSeparator("btTNav", true);
    addButton("btFirst", QStringLiteral("Erster Datensatz"), none, QStringLiteral("go-first"), true);
    addButton("btPrior", QStringLiteral("Vorheriger Datensatz"), none, QStringLiteral("go-previous"), true);
    addButton("btNext", QStringLiteral("Nächster Datensatz"), none, QStringLiteral("go-next"), true);
    addButton("btLast", QStringLiteral("Letzter Datensatz"), none, QStringLiteral("go-last"), true);
    addButton("btSearch", none, QStringLiteral("Suchen"), QStringLiteral("edit-find"), true);
    addButton("btFilter", QStringLiteral("Filtern..."), QStringLiteral("Filtern"), QStringLiteral("view-filter"), true);
    addButton("btFilterDel", none, QStringLiteral("Filter aufheben"), QStringLiteral("edit-clear"), true);
    addButton("btSort", QStringLiteral("Sortieren"), none, QStringLiteral("view-sort-ascending"), false);
    addButton("btRefresh", QStringLiteral("Aktualisieren"), none, QStringLiteral("view-refresh"), true);
    addSeparator("btTMut", true);
    addButton("btInsert", QStringLiteral("Neuer Datensatz"), none, QStringLiteral("list-add"), true);
    addButton("btUpdate", QStringLiteral("Datensatz ändern"), none, QStringLiteral("document-edit"), false);
    addButton("btDelete", QStringLiteral("Datensatz löschen"), none, QStringLiteral("list-remove"), true);
    addButton("btTool", none, QStringLiteral("Tools"), QStringLiteral("applications-system"), true);
    addButton("btCancel", QStringLiteral("Rückgängig"), none, QStringLiteral("edit-undo"), true);
    addButton("btPost", QStringLiteral("Speichern"), none, QStringLiteral("document-save"), true);
    addSeparator("btTFirst", false);
    addButton("btPrint", QStringLiteral("Drucken"), QStringLiteral("Datensätze drucken"), QStringLiteral("document-print"), false);
    addButton("btCut", QStringLiteral("Ausschneiden"), none, QStringLiteral("edit-cut"), false);
    addButton("btCopy", QStringLiteral("Kopieren"), none, QStringLiteral("edit-copy"), false);
    addButton("btPaste", QStringLiteral("Einfügen"), none, QStringLiteral("edit-paste"), false);
    addButton("btNew", QStringLiteral("Neu"), none, QStringLiteral("document-new"), false);
    addButton("btOpen", QStringLiteral("Öffnen"), none, QStringLiteral("document-open"), false);
    addButton("btSave", QStringLiteral("Speichern"), none, QStringLiteral("document-save"), false);
    addButton("btHelp", QStringLiteral("Hilfe"), none, QStringLiteral("help-contents"), false);
    addButton("btUp", none, QStringLiteral("Auf"), QStringLiteral("go-up"), false);
    addButton("btDown", none, QStringLiteral("Ab"), QStringLiteral("go-down"), false);
    addButton("btClose", QStringLiteral("Schliessen"), none, QStringLiteral("window-close"), false);
    auto *tool = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_parts.value(QStringLiteral("btTool"))));
    tool->setMenu(m_toolMenu);
    tool->setPopupMode(QToolButton::InstantPopup);

    addMenuEntry("mnDuplicate", QStringLiteral("Datensatz duplizieren"), true);
    addMenuEntry("mnRecEdit", QStringLiteral("Datensatz bearbeiten…"), true);
    addMenuSeparator();
    addMenuEntry("mnSet", QStringLiteral("Werte setzen"), false);
    addMenuEntry("mnChg", QStringLiteral("Werte ersetzen"), false);
    addMenuEntry("mnDelAll", QStringLiteral("Alle Datensätze löschen"), false);
    m_parts.value(QStringLiteral("mnDelAll"))->setToolTip(QStringLiteral("Alle (gefilterte) Datensätze löschen"));
    addMenuSeparator();
    addMenuEntry("mnSetBook", QStringLiteral("Set Bookmark"), true);
    addMenuEntry("mnGoBook", QStringLiteral("Goto Bookmark"), true);
    addMenuSeparator();
    addMenuEntry("mnExport", QStringLiteral("Export..."), true);
    addMenuEntry("mnExcel", QStringLiteral("Export Excel"), true);
    addMenuEntry("mnImport", QStringLiteral("Import"), true);
    addMenuSeparator();
    addMenuEntry("mnCopy", QStringLiteral("Kopieren"), true);
    addMenuEntry("mnCopyAll", QStringLiteral("Alle kopieren"), true);
    addMenuEntry("mnPaste", QStringLiteral("Einfügen"), true);
    addMenuSeparator();
    addMenuEntry("mnBackup", QStringLiteral("Tab. Backup"), false);
    addMenuEntry("mnRestore", QStringLiteral("Tab. Restore"), false);
    addMenuSeparator();
    addMenuEntry("mnPrint", QStringLiteral("Drucken"), false);
    addMenuSeparator();
    addMenuEntry("mnReorg", QStringLiteral("Reorganisieren"), false);

    // Entries with a handler of their own instead of a command word.
    const QList<std::pair<const char *, void (TDBNavi::*)()>> handlers = {
        {"mnCopy", &TDBNavi::mnCopyClick},     {"mnCopyAll", &TDBNavi::mnCopyAllClick},
        {"mnPaste", &TDBNavi::mnPasteClick},   {"mnBackup", &TDBNavi::mnBackupClick},
        {"mnRestore", &TDBNavi::mnRestoreClick}, {"mnRecEdit", &TDBNavi::mnRecEditClick},
    };
    for (const auto &[name, handler] : handlers) {
        QAction *entry = m_parts.value(QString::fromLatin1(name));
        entry->disconnect(this);
        connect(entry, &QAction::triggered, this, Guarded([this, handler = handler] { (this->*handler)(); }));
    }

    connect(&dbx, &TDataSource::dataChanged, this, &TDBNavi::showCount);
    connect(&dbx, &TDataSource::scrolled, this, &TDBNavi::showCount);
    connect(&dbx, &TDataSource::recordsReset, this, &TDBNavi::showCount);
    connect(&dbx, &TDataSource::dataSetChanged, this, &TDBNavi::showCount);
}

void TDBNavi::addButton(const char *name, const QString &caption, const QString &hint, const QString &icon, bool shown)
{
    auto *button = new QToolButton(m_toolBar);
    const QString component = QString::fromLatin1(name);
    button->setObjectName(component);
    button->setText(caption);
    button->setToolTip(hint.isEmpty() ? caption : hint);
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // A button of an icon alone that has none shows its hint.
    if (button->icon().isNull() && caption.isEmpty()) {
        button->setText(hint);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    QAction *part = m_toolBar->addWidget(button);
    part->setObjectName(component);
    part->setVisible(shown);
    m_parts.insert(component, part);
    if (component != QLatin1String("btTool"))
        connect(button, &QToolButton::clicked, this, [this, component] { funcClick(component); });
}

void TDBNavi::addSeparator(const char *name, bool shown)
{
    QAction *separator = m_toolBar->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    separator->setVisible(shown);
    m_parts.insert(separator->objectName(), separator);
}

void TDBNavi::addMenuEntry(const char *name, const QString &caption, bool shown)
{
    QAction *entry = m_toolMenu->addAction(caption);
    const QString component = QString::fromLatin1(name);
    entry->setObjectName(component);
    entry->setVisible(shown);
    m_parts.insert(component, entry);
    connect(entry, &QAction::triggered, this, [this, component] { funcClick(component); });
}

void TDBNavi::addMenuSeparator()
{
    QAction *separator = m_toolMenu->addSeparator();
    m_parts.insert(QStringLiteral("mnSep") + QString::number(m_parts.size()), separator);
}

void TDBNavi::setShown(const QString &name, bool shown)
{
    if (QAction *part = m_parts.value(name))
        part->setVisible(shown);
}

bool TDBNavi::isShown(const QString &name) const
{
    const QAction *part = m_parts.value(name);
    return part && part->isVisible();
}

void TDBNavi::setAllShown(bool shown)
{
    for (QAction *part : std::as_const(m_parts))
        part->setVisible(shown);
}

void TDBNavi::setFunc(const QString &functions)
{
    applyFunctionString(functions, *this);
    // The record editor writes, so it is offered where the host lets the user save.
    setShown(QStringLiteral("mnRecEdit"), isShown(QStringLiteral("btPost")));
    showCount();
}

void TDBNavi::exec(DataSet *dataSet)
{
    dbx.setDataSet(dataSet);
    setFunc(QStringLiteral("w"));
}

void TDBNavi::ReadOnly(bool readOnly)
{
    setFunc(readOnly ? QStringLiteral("r") : QStringLiteral("w"));
}

void TDBNavi::AddButton(QToolButton *button)
{
    button->setParent(m_toolBar);
    m_toolBar->addWidget(button)->setObjectName(button->objectName());
}

void TDBNavi::setButtonPos(QString bt, QString lead, int pos)
{
    if (!bt.startsWith(QLatin1String("bt")))
        bt.prepend(QLatin1String("bt"));
    if (!lead.startsWith(QLatin1String("bt")))
        lead.prepend(QLatin1String("bt"));
    QToolButton *moved = findChild<QToolButton *>(bt);
    QToolButton *leading = findChild<QToolButton *>(lead);
    if (!moved || !leading || moved == leading)
        return;
    // The bar lays its buttons out in order; a place beside lead stands for a left edge.
    QAction *movedPart = nullptr;
    QAction *leadPart = nullptr;
    for (QAction *action : m_toolBar->actions()) {
        if (m_toolBar->widgetForAction(action) == moved)
            movedPart = action;
        if (m_toolBar->widgetForAction(action) == leading)
            leadPart = action;
    }
    if (!movedPart || !leadPart)
        return;
    const bool visible = movedPart->isVisible();
    m_toolBar->removeAction(movedPart);
    const QList<QAction *> actions = m_toolBar->actions();
    const int at = static_cast<int>(actions.indexOf(leadPart)) + (pos > 0 ? 1 : 0);
    QAction *recreated = at < actions.size() ? m_toolBar->insertWidget(actions.at(at), moved) : m_toolBar->addWidget(moved);
    recreated->setObjectName(bt);
    recreated->setVisible(visible);
    if (m_parts.contains(bt))
        m_parts.insert(bt, recreated);
}

void TDBNavi::LoadFromFile(const QString &fileName)
{
    DBImportFile(dataSet(), fileName);
}

void TDBNavi::SaveToFile(const QString &fileName)
{
    DBExportFile(dataSet(), fileName, QString(), QStringLiteral("\t"), 0);
}

void TDBNavi::funcClick(const QString &name)
{
    RunGuarded([&] { execFunc(name); });
}

void TDBNavi::execFunc(const QString &command)
{
    QString word = command;
    if (word.startsWith(QLatin1String("bt")))
        word.remove(0, 2);
    if (word.startsWith(QLatin1String("mn")))
        word.remove(0, 2);
    word = word.toLower();
    if (myFunc && !word.startsWith(u'@'))
        word = myFunc(this, word);
    if (word.isEmpty())
        return;
    if (word.startsWith(u'@'))
        word.remove(0, 1);
    if (runCommand(word) && afterFunc)
        afterFunc(this, word);
}

bool TDBNavi::useTool(const std::function<bool(ToolForm &)> &use)
{
    ToolForm *tool = requireToolForm();
    return tool && use(*tool);
}

bool TDBNavi::runCommand(const QString &command)
{
    DataSet *shown = dataSet();
    static const QStringList silentWords = {QStringLiteral("first"), QStringLiteral("prior"), QStringLiteral("next"),
                                            QStringLiteral("last"), QStringLiteral("cancel")};
    static const QHash<QString, QString> raisingWords = {
        {QStringLiteral("post"), QStringLiteral("post")},
        {QStringLiteral("insert"), QStringLiteral("new")},
        {QStringLiteral("update"), QStringLiteral("edit")},
        {QStringLiteral("delete"), QStringLiteral("del")},
    };
    if (silentWords.contains(command)) {
        DBCmd(shown, command, DBErrSilent);
    } else if (raisingWords.contains(command)) {
        DBCmd(shown, raisingWords.value(command), DBErrRaise);
    } else if (command == QLatin1String("refresh")) {
        DBCmd(shown, QStringLiteral("refreshx"), DBErrSilent);
    } else if (command == QLatin1String("search")) {
        useTool([&](ToolForm &tool) {
            tool.search(shown, ExportFelder, QString());
            return true;
        });
    } else if (command == QLatin1String("filter")) {
        if (!useTool([&](ToolForm &tool) { return tool.filter(shown, ExportFelder, true, QString()); }))
            return false;
        AddFilterCond(shown, Filter);
    } else if (command == QLatin1String("filterdel")) {
        if (shown)
            shown->setFiltered(false);
        AddFilterCond(shown, Filter);
    } else if (command == QLatin1String("sort")) {
        QString chosen;
        if (!useTool([&](ToolForm &tool) {
                const bool confirmed = tool.sort(shown, QString(), 3);
                chosen = tool.sortStr();
                return confirmed;
            }))
            return false;
        SortStr = chosen;
        if (myFunc)
            myFunc(this, QStringLiteral("sort:") + SortStr);
    } else if (command == QLatin1String("duplicate")) {
        DBDuplicateRec(shown, QString());
    } else if (command == QLatin1String("set") || command == QLatin1String("chg")) {
        if (!isOpen())
            return false;
        const bool set = command == QLatin1String("set");
        useTool([&](ToolForm &tool) { return set ? tool.setValue(shown, importFields()) : tool.chgValue(shown, importFields()); });
    } else if (command == QLatin1String("delall")) {
        const QString question = QStringLiteral("!!! ")
            + TranslateText(QStringLiteral("TDBNavi.q_del_filtered_rec"), QStringLiteral("Alle (gefilterte) Datensätze löschen?"))
            + QStringLiteral(" !!!");
        if (!AskYesNo(question))
            return false;
        DBDeleteAll(shown, true);
    } else if (command == QLatin1String("setbook")) {
        if (shown)
            Bookmark = shown->bookmark();
    } else if (command == QLatin1String("gobook")) {
        if (!Bookmark.isValid())
            return false;
        try {
            if (shown)
                shown->gotoBookmark(Bookmark);
        } catch (const DatabaseError &) {
        }
    } else if (command == QLatin1String("export")) {
        useTool([&](ToolForm &tool) { return tool.dbExport(shown, ExportFelder); });
    } else if (command == QLatin1String("excel")) {
        QString chosen;
        if (!useTool([&](ToolForm &tool) { return tool.selField(FieldListText(shown, ExportFelder), chosen); }))
            return false;
        toolForm()->exportToExcel(shown, chosen);
    } else if (command == QLatin1String("import")) {
        useTool([&](ToolForm &tool) { return tool.dbImport(shown, importFields()); });
    } else if (command == QLatin1String("print")) {
        if (!isOpen())
            return false;
        useTool([&](ToolForm &tool) {
            tool.dok(shown, QStringLiteral("l"), ExportFelder);
            return true;
        });
    }
    return true;
}

QString TDBNavi::recordCounterText() const
{
    return m_recordCounter->text();
}

void TDBNavi::showCount()
{
    const DataSet *shown = dataSet();
    if (!shown || shown->controlsDisabled() || !isShown(QStringLiteral("lRec")))
        return;
    m_recordCounter->setText(u' ' + QString::number(shown->recNo()) + u'/' + QString::number(shown->recordCount()));
}

void TDBNavi::lRecClick()
{
    DataSet *shown = dataSet();
    if (!isShown(QStringLiteral("btNext")))
        return;
    QString answer;
    if (!interaction().inputText(ApplicationTitle(), QStringLiteral("Go to Record No:"), answer))
        return;
    answer = answer.toUpper();
    try {
        if (!shown)
            return;
        if (answer == QLatin1String("S")) {
            Bookmark = shown->bookmark();
        } else if (answer == QLatin1String("P")) {
            shown->gotoBookmark(Bookmark);
        } else {
            static const QRegularExpression leadingDigits(QStringLiteral("^\\s*(\\d+)"));
            const QRegularExpressionMatch digits = leadingDigits.match(answer);
            const int recNo = digits.hasMatch() ? qMin(digits.captured(1).left(9).toInt(), shown->recordCount()) : 0;
            if (recNo >= 1)
                shown->setRecNo(recNo);
        }
    } catch (const DatabaseError &) {
    }
}

void TDBNavi::copyRecords(int count)
{
    QString chosen;
    DataSet *shown = dataSet();
    if (!useTool([&](ToolForm &tool) { return tool.selField(FieldListText(shown, ExportFelder), chosen); }))
        return;
    QStringList lines;
    const int copied = DBExportLines(shown, lines, chosen, QStringLiteral("\t"), count, true);
    interaction().setClipboardText(lines.join(QStringLiteral("\r\n")));
    MsgDialog(QStringLiteral("Copy: ") + QString::number(copied), Interaction::DialogType::Information, Interaction::Ok);
}

void TDBNavi::mnCopyClick()
{
    copyRecords(1);
}

void TDBNavi::mnCopyAllClick()
{
    copyRecords(0);
}

void TDBNavi::mnPasteClick()
{
    DataSet *shown = dataSet();
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = interaction().clipboardText().split(lineBreak);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString mapping;
    if (lines.isEmpty()
        || !useTool([&](ToolForm &tool) {
               return tool.selFields(lines.first(), shown, FieldListText(shown, importFields()), mapping);
           }))
        return;
    DBErrorList().clear();
    const int imported = DBImportLines(lines, shown, mapping, true);
    MsgDialog(QStringLiteral("Import: ") + QString::number(imported), Interaction::DialogType::Information, Interaction::Ok);
    if (!DBErrorList().isEmpty())
        toolForm()->dok(DBErrorList());
}

void TDBNavi::mnBackupClick()
{
    DataSet *shown = dataSet();
    if (!isOpen())
        return;
    shown->setFiltered(false);
    Interaction::FileDialog dialog;
    dialog.fileName = QStringLiteral("*.cds");
    dialog.filter = backupFilter();
    const QString fileName = AskSaveFileName(dialog, QStringLiteral(".cds"));
    if (fileName.isEmpty())
        return;
    DBBackup(shown, nullptr, fileName, true);
}

void TDBNavi::mnRestoreClick()
{
    DataSet *shown = dataSet();
    if (!isOpen())
        return;
    Interaction::FileDialog dialog;
    dialog.fileName = QStringLiteral("*.cds");
    dialog.filter = backupFilter();
    const QString fileName = interaction().openFileName(dialog);
    if (fileName.isEmpty())
        return;
    DBErrorList().clear();
    const int restored = DBRestore(fileName, shown);
    if (restored >= 0)
        ShowMsg(QString(QString::number(restored) + u' ' + TranslateText(QStringLiteral("insert"), QStringLiteral("erstellt"))));
    if (!DBErrorList().isEmpty() && toolForm())
        toolForm()->dok(DBErrorList());
}

void TDBNavi::mnRecEditClick()
{
    if (isOpen())
        SingleForm<TdbRecEdit>::instance()->exec(dataSet(), importFields(), QString());
}
