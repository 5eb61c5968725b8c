#include "database_ui/frame/tdbframe.h"

#include "database/dbmod/fieldlists.h"
#include "database/dbmod/filterconditions.h"
#include "database_ui/datasource/memoeditor.h"
#include "database_ui/frame/columnlayout.h"
#include "database_ui/frame/panelsplitter.h"
#include "database_ui/grid/dbgridmodel.h"
#include "database_ui/navigator/toolform.h"
#include "foundation/interaction.h"
#include "foundation/settings.h"
#include "foundation/widgets/guarded.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int MaxDefaultWidth = 160;
constexpr int TitleHeight = 22;

QWidget *hiddenPanel(const char *name, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setLayout(new QVBoxLayout);
    panel->layout()->setContentsMargins(0, 0, 0, 0);
    panel->hide();
    return panel;
}

} // namespace

QString &TDBFrame::CurrentGridField()
{
    static QString field;
    return field;
}

TDBFrame::TDBFrame(QWidget *parent)
    : QFrame(parent),
      m_panelTop(hiddenPanel("PanelTop", this)),
      m_title(new QLabel(m_panelTop)),
      m_panelLeft(hiddenPanel("PanelLeft", this)),
      m_panelRight(hiddenPanel("PanelRight", this)),
      m_panelBottom(hiddenPanel("PanelBottom", this)),
      m_splitterLeft(new PanelSplitter(m_panelLeft, PanelSplitter::Side::Left, this)),
      m_splitterRight(new PanelSplitter(m_panelRight, PanelSplitter::Side::Right, this)),
      m_memoPanel(hiddenPanel("MemoPanel", this)),
      m_memoPanelEnd(new QToolButton(m_memoPanel)),
      m_memoEditor(new QToolButton(m_memoPanel)),
      m_popup(new QMenu(this)),
      m_dbNavi(new TDBNavi(this)),
      m_dbGrid(new TDBGrid(this)),
      m_dbMemo(new TDBMemo(this))
{
    setObjectName(QStringLiteral("DBFrame"));
    DBNavi()->setObjectName(QStringLiteral("DBNavi"));
    DBGrid()->setObjectName(QStringLiteral("DBGrid"));
    DBMemo()->setObjectName(QStringLiteral("DBMemo"));
    m_splitterMemo = new PanelSplitter(m_memoPanel, PanelSplitter::Side::Below, this);
    m_splitterLeft->setObjectName(QStringLiteral("SplitterLeft"));
    m_splitterRight->setObjectName(QStringLiteral("SplitterRight"));
    m_splitterMemo->setObjectName(QStringLiteral("Splitter1"));
    for (QWidget *strip : {static_cast<QWidget *>(m_splitterLeft), static_cast<QWidget *>(m_splitterRight),
                           static_cast<QWidget *>(m_splitterMemo)})
        strip->hide();

    m_title->setObjectName(QStringLiteral("PanelTopCaption"));
    m_panelTop->layout()->addWidget(m_title);
    m_panelTop->setFixedHeight(TitleHeight);

    // The memo panel: the memo and its two close strips.
    auto *memoRow = new QHBoxLayout;
    memoRow->setContentsMargins(0, 0, 0, 0);
    auto *memoBack = new QToolButton(m_memoPanel);
    memoBack->setObjectName(QStringLiteral("MemoPanelc"));
    memoBack->setText(QStringLiteral("<"));
    m_memoPanelEnd->setObjectName(QStringLiteral("MemoPanelEnd"));
    m_memoPanelEnd->setText(QStringLiteral("Memo schliessen"));
    m_memoPanelEnd->hide();
    connect(memoBack, &QToolButton::clicked, this, Guarded([this] { CloseMemo(); }));
    connect(m_memoPanelEnd, &QToolButton::clicked, this, Guarded([this] { CloseMemo(); }));
    m_memoEditor->setObjectName(QStringLiteral("MemoPanelEditor"));
    m_memoEditor->setText(QStringLiteral("Editor…"));
    connect(m_memoEditor, &QToolButton::clicked, this, Guarded([this] { editMemoInEditor(); }));
    auto *memoButtons = new QVBoxLayout;
    memoButtons->addWidget(memoBack);
    memoButtons->addWidget(m_memoEditor);
    memoButtons->addStretch(1);
    memoRow->addLayout(memoButtons);
    memoRow->addWidget(DBMemo(), 1);
    memoRow->addWidget(m_memoPanelEnd, 0, Qt::AlignTop);
    delete m_memoPanel->layout();
    m_memoPanel->setLayout(memoRow);
    DBMemo()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *centre = new QVBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addWidget(DBGrid(), 1);
    centre->addWidget(m_splitterMemo);
    centre->addWidget(m_memoPanel);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_panelLeft);
    middle->addWidget(m_splitterLeft);
    middle->addLayout(centre, 1);
    middle->addWidget(m_splitterRight);
    middle->addWidget(m_panelRight);
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    whole->addWidget(m_panelTop);
    whole->addWidget(DBNavi());
    whole->addLayout(middle, 1);
    whole->addWidget(m_panelBottom);

    m_popup->setObjectName(QStringLiteral("mPop"));
    addPopupEntry(m_popup, "mCopy", QStringLiteral("Kopieren"), &TDBFrame::copyValue);
    addPopupEntry(m_popup, "mInsert", QStringLiteral("Einfügen"), &TDBFrame::pasteValue);
    m_popup->addSeparator();
    QMenu *filters = m_popup->addMenu(QStringLiteral("Filter"));
    m_entries.insert(QStringLiteral("mFilter"), filters->menuAction());
    addPopupEntry(filters, "mnFilter", QStringLiteral("setzen..."), &TDBFrame::filterDialog);
    addPopupEntry(filters, "mnFilVal", QStringLiteral("nach Wert"), &TDBFrame::filterByValue);
    addPopupEntry(filters, "mnFilNoVal", QStringLiteral("ohne Wert"), &TDBFrame::filterWithoutValue);
    addPopupEntry(m_popup, "mMemo", QStringLiteral("Memo..."), &TDBFrame::openMemo);
    addPopupEntry(m_popup, "mImage", QStringLiteral("Bild..."), &TDBFrame::openImage);
    addPopupEntry(m_popup, "mBlob", QStringLiteral("Blob..."), &TDBFrame::openBlob);

    connect(DBGrid(), &QWidget::customContextMenuRequested, this, Guarded<const QPoint &>([this](const QPoint &at) {
        preparePopup();
        m_popup->popup(DBGrid()->viewport()->mapToGlobal(at));
    }));
    connect(DBGrid(), &TDBGrid::cellDoubleClicked, this,
            Guarded<Field *>([this](Field *field) { doubleClicked(field); }));
    connect(DBGrid(), &TDBGrid::titleClicked, this,
            Guarded<Field *>([this](Field *field) { titleClicked(field); }));
    DBGrid()->setDataSource(&DBNavi()->dbx);
    DBMemo()->link().setDataSource(&DBNavi()->dbx);
}

QAction *TDBFrame::addPopupEntry(QMenu *menu, const char *name, const QString &caption, void (TDBFrame::*handler)())
{
    QAction *entry = menu->addAction(caption);
    entry->setObjectName(QString::fromLatin1(name));
    connect(entry, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    m_entries.insert(entry->objectName(), entry);
    return entry;
}

void TDBFrame::exec(const QString &fields)
{
    CloseMemo();
    DBGrid()->setContextMenuPolicy(DBGrid()->options().testFlag(TDBGrid::RowSelect) ? Qt::NoContextMenu
                                                                               : Qt::CustomContextMenu);
    DBGrid()->setDataSource(&DBNavi()->dbx);
    DBMemo()->link().setDataSource(&DBNavi()->dbx);
    CurrentGridField().clear();
    if (fields == QLatin1String("#"))
        return;
    const QString spec = fields == QLatin1String("*") ? QString() : fields;
    QStringList columns;
    if (!spec.isEmpty()) {
        if (dataSet() && dataSet()->isActive())
            ExpandFieldList(dataSet(), columns, spec);
        else
            columns = spec.split(u',', Qt::SkipEmptyParts);
    }
    DBGrid()->gridModel()->setColumnFields(columns);
    setMaxWidth(MaxDefaultWidth);
}

void TDBFrame::exec(TDataSource *dataSource, const QString &fields)
{
    exec(dataSource ? dataSource->dataSet() : nullptr, fields);
}

void TDBFrame::exec(DataSet *dataSet, const QString &fields)
{
    CloseMemo();
    DBNavi()->dbx.setDataSet(dataSet);
    exec(fields);
}

void TDBFrame::ShowPanel(const QString &com, int size, QWidget *control)
{
    const QString sides = com.toLower();
    for (const QChar side : {u'l', u'r', u't', u'b'}) {
        if (!sides.contains(side))
            continue;
        QWidget *shown = panel(side);
        const bool across = side == u'l' || side == u'r';
        shown->setVisible(size >= 0);
        if (QWidget *strip = splitter(side))
            strip->setVisible(size >= 0 && sides.contains(QString(side) + u's'));
        if (size >= 2) {
            if (across)
                shown->setFixedWidth(size);
            else
                shown->setFixedHeight(size);
        }
        if (control) {
            control->setParent(shown);
            shown->layout()->addWidget(control);
            control->show();
            if (size == 1) {
                if (across)
                    shown->setFixedWidth(control->width());
                else
                    shown->setFixedHeight(control->height());
            }
        }
    }
}

QWidget *TDBFrame::panel(QChar side) const
{
    switch (side.unicode()) {
    case u'l':
        return m_panelLeft;
    case u'r':
        return m_panelRight;
    case u't':
        return m_panelTop;
    default:
        return m_panelBottom;
    }
}

QWidget *TDBFrame::splitter(QChar side) const
{
    if (side == u'l')
        return m_splitterLeft;
    if (side == u'r')
        return m_splitterRight;
    return nullptr;
}

void TDBFrame::showMemo(const QString &field)
{
    DBMemo()->link().setFieldName(field);
    m_memoEditor->setVisible(memoEditor() != nullptr);
    m_memoEditor->setEnabled(!DBMemo()->isReadOnly());
    m_memoPanel->show();
    m_splitterMemo->show();
}

// The memo writes the edited text into the record as if typed.
void TDBFrame::editMemoInEditor()
{
    QString text = DBMemo()->toPlainText();
    if (memoEditor() && memoEditor()->editText(text, DBMemo()->link().fieldName()))
        DBMemo()->setPlainText(text);
}

void TDBFrame::CloseMemo()
{
    if (m_memoPanel->isHidden())
        return;
    m_memoPanel->hide();
    m_splitterMemo->hide();
    DBMemo()->link().setFieldName(QString());
}

void TDBFrame::setTitle(const QString &title)
{
    m_title->setText(title);
    m_panelTop->setFixedHeight(TitleHeight);
    m_panelTop->setVisible(!title.isEmpty());
}

QString TDBFrame::title() const
{
    return m_title->text();
}

void TDBFrame::setMaxWidth(int width)
{
    for (int column = 0; column < DBGrid()->model()->columnCount(); ++column) {
        if (DBGrid()->columnWidth(column) > width)
            DBGrid()->setColumnWidth(column, width);
    }
}

void TDBFrame::setFields(const QString &fields)
{
    if (fields.isEmpty())
        return;
    const QList<ColumnSpec> columns = parseColumnSpec(fields);
    QStringList names;
    for (const ColumnSpec &column : columns)
        names.append(column.field);
    DBGridModel *model = DBGrid()->gridModel();
    model->setColumnFields(names);
    for (int column = 0; column < columns.size(); ++column) {
        const Field *shown = model->field(column);
        const int width = columns.at(column).width;
        if (width > 0)
            DBGrid()->setColumnWidth(column, width);
        else if (shown)
            DBGrid()->setColumnWidth(column, qMin(DBGrid()->defaultColumnWidth(shown), MaxDefaultWidth));
    }
}

QString TDBFrame::columnSpec() const
{
    QList<ColumnSpec> columns;
    for (const QString &field : DBGrid()->shownFields())
        columns.append({field, DBGrid()->columnWidthOf(field)});
    return columnSpecText(columns);
}

QString TDBFrame::settingName(const QString &use) const
{
    return use.isEmpty() ? objectName() : objectName() + u'_' + use;
}

void TDBFrame::SavePos(const QString &use)
{
    if (!dataSet() || !dataSet()->isActive() || DBGrid()->model()->columnCount() == 0)
        return;
    WriteSetting(QStringLiteral("#t\\Grid"), settingName(use), columnSpec());
}

void TDBFrame::LoadPos(const QString &use)
{
    const QString stored = ReadSetting(QStringLiteral("#t\\Grid"), settingName(use));
    if (stored.isEmpty())
        return;
    if (DBGrid()->model()->columnCount() == 0) {
        setFields(stored);
        return;
    }
    setFields(mergeColumnLayout(stored, DBGrid()->shownFields()));
}

void TDBFrame::ReadOnly(bool readOnly)
{
    DBNavi()->ReadOnly(readOnly);
    DBMemo()->link().setReadOnly(readOnly);
    GridMut(!readOnly);
}

void TDBFrame::GridMut(bool editable)
{
    DBGrid()->setOption(TDBGrid::Editing, editable);
    DBGrid()->setOption(TDBGrid::RowSelect, !editable);
}

Field *TDBFrame::pickedField() const
{
    return dataSet() && dataSet()->isActive() ? dataSet()->findField(CurrentGridField()) : nullptr;
}

void TDBFrame::preparePopup()
{
    const auto show = [this](const char *name, bool shown) { m_entries.value(QString::fromLatin1(name))->setVisible(shown); };
    show("mMemo", true);
    if (DBGrid()->options().testFlag(TDBGrid::RowSelect)) {
        for (const char *name : {"mCopy", "mInsert", "mFilter", "mImage", "mBlob"})
            show(name, false);
        return;
    }
    show("mCopy", true);
    show("mInsert", DBNavi()->isShown(QStringLiteral("btPost")));
    const Field *selected = DBGrid()->selectedField();
    if (!selected)
        return;
    CurrentGridField() = selected->name();
    const bool binary = isBinaryType(selected->type());
    show("mFilter", DBNavi()->isShown(QStringLiteral("btFilter")) && !binary);
    show("mImage", binary);
    show("mBlob", binary);
}

void TDBFrame::copyValue()
{
    if (const Field *picked = pickedField())
        interaction().setClipboardText(picked->displayText());
}

void TDBFrame::pasteValue()
{
    // Typed, not set: the text lands in the cell editor as keystrokes would.
    DBGrid()->setFocus();
    for (const QChar c : interaction().clipboardText()) {
        QWidget *target = QApplication::focusWidget();
        if (!target || (target != DBGrid() && !DBGrid()->isAncestorOf(target)))
            target = DBGrid();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

void TDBFrame::filterDialog()
{
    ToolForm *tool = requireToolForm();
    if (tool && pickedField() && tool->fieldFilter(dataSet(), DBNavi()->ExportFelder, CurrentGridField()))
        AddFilterCond(dataSet(), DBNavi()->Filter);
}

void TDBFrame::filterField(const QString &comparison)
{
    const Field *picked = pickedField();
    if (!picked)
        return;
    DBFieldFilter(dataSet(), picked->name(), comparison + picked->displayText());
    AddFilterCond(dataSet(), DBNavi()->Filter);
}

void TDBFrame::filterByValue()
{
    filterField(QStringLiteral("="));
}

void TDBFrame::filterWithoutValue()
{
    filterField(QStringLiteral("<>"));
}

void TDBFrame::openMemo()
{
    if (ToolForm *tool = requireToolForm())
        tool->memo(dataSet(), CurrentGridField(), false);
}

void TDBFrame::openImage()
{
    if (ToolForm *tool = requireToolForm())
        tool->image(dataSet(), CurrentGridField(), QString());
}

void TDBFrame::openBlob()
{
    if (ToolForm *tool = requireToolForm())
        tool->blob(dataSet(), CurrentGridField(), QString());
}

void TDBFrame::doubleClicked(Field *field)
{
    if (!field)
        return;
    CurrentGridField() = field->name();
    if (isMemoType(field->type()))
        openMemo();
    else if (field->type() == FieldType::Graphic)
        openImage();
    else if (isBinaryType(field->type()))
        openBlob();
}

void TDBFrame::titleClicked(Field *field)
{
    ToolForm *tool = requireToolForm();
    if (!tool || !field)
        return;
    if (DBNavi()->isShown(QStringLiteral("btFilter"))) {
        if (tool->searchFilter(dataSet(), DBNavi()->ExportFelder, field->name()))
            AddFilterCond(dataSet(), DBNavi()->Filter);
    } else {
        tool->search(dataSet(), DBNavi()->ExportFelder, field->name());
    }
}
