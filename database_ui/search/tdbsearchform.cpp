#include "database_ui/search/tdbsearchform.h"

#include "database/dbmod/fieldlists.h"
#include "database/dbmod/fieldvalues.h"
#include "database/dbmod/filterconditions.h"
#include "database/dbmod/textsearch.h"
#include "database/engines/databaseerror.h"
#include "database_ui/navigator/navifunctions.h"
#include "database_ui/search/searchfilter.h"
#include "foundation/error.h"
#include "foundation/history.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/widgets/applycolor.h"
#include "foundation/widgets/dockform.h"
#include "foundation/widgets/guarded.h"
#include "foundation/widgets/windowhelpers.h"
#include "foundation/widgets/wrapbar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int QuickFilterWidth = 112;
constexpr int SearchHistory = 20;
constexpr int LocalSearchHistory = 10;
constexpr int ValueHistory = 10;

// The pictures the function string's modes give the filter buttons.
QString pictureIcon(int picture)
{
    switch (picture) {
    case 4:
        return QStringLiteral("view-filter");
    case 11:
        return QStringLiteral("edit-find");
    case 12:
        return QStringLiteral("edit-find-replace");
    default:
        return QStringLiteral("go-down");
    }
}

QComboBox *historyBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QComboBox *listBox(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

} // namespace

void TdbSearchForm::DefaultAct(TdbSearchForm *, const QString &)
{
}

QString TdbSearchForm::DefaultSetFilter(TdbSearchForm *, const QString &filter)
{
    return QString(filter).replace(u'*', u'%');
}

TdbSearchForm::TdbSearchForm(QWidget *parent)
    : QWidget(parent, Qt::Window),
      ToolBar(new WrapBar(this)),
      eSearch(historyBox(QStringLiteral("eSearch"), ToolBar)),
      sQFilter(new QComboBox(ToolBar)),
      pSearchExt(new QWidget(this)),
      btFilterExt(new QPushButton(QStringLiteral("Suchen"), pSearchExt)),
      lFilter(new QLabel(pSearchExt)),
      m_dbFrame(new TDBFrame(this))
{
    setObjectName(QStringLiteral("dbSearchForm"));
    setWindowTitle(QStringLiteral("Search"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));

    auto *lSearch = new QLabel(QStringLiteral("Suchen"), ToolBar);
    lSearch->setObjectName(QStringLiteral("lSearch"));
    m_bar.insert(QStringLiteral("lSearch"), ToolBar->addWidget(lSearch));
    eSearch->setMinimumWidth(160);
    eSearch->installEventFilter(this);
    eSearch->lineEdit()->installEventFilter(this);
    m_bar.insert(QStringLiteral("eSearch"), ToolBar->addWidget(eSearch));
    sQFilter->setObjectName(QStringLiteral("sQFilter"));
    m_bar.insert(QStringLiteral("sQFilter"), ToolBar->addWidget(sQFilter));
    connect(sQFilter, &QComboBox::activated, this, Guarded([this] { btFilterClick(); }));

    const auto clicked = [this](QToolButton *button, void (TdbSearchForm::*handler)()) {
        connect(button, &QToolButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    clicked(addButton("btSearch", QStringLiteral("Lokal suchen"), QStringLiteral("edit-find"), true), &TdbSearchForm::btSearchClick);
    clicked(addButton("btFilter", QStringLiteral("Suchen / Filtern"), pictureIcon(4), true), &TdbSearchForm::btFilterClick);
    clicked(addButton("btFilterDel", QStringLiteral("Filter aufheben"), QStringLiteral("edit-clear"), true),
            &TdbSearchForm::btFilterDelClick);
    QToolButton *extended = addButton("btShowFilterExt", QStringLiteral("Suche erweitern"), pictureIcon(54), true);
    extended->setCheckable(true);
    clicked(extended, &TdbSearchForm::btShowFilterExtClick);
    clicked(addButton("btSort", QStringLiteral("Sortieren"), QStringLiteral("view-sort-ascending"), false),
            &TdbSearchForm::btSortClick);
    addButton("btExec", QString(), QStringLiteral("system-run"), false);
    clicked(addButton("btCancel", QStringLiteral("Abbruch"), QStringLiteral("process-stop"), false),
            &TdbSearchForm::btCancelClick);
    QToolButton *ok = addButton("btOk", QStringLiteral("Auswahl übernehmen"), QString(), false);
    ok->setText(QStringLiteral("Ok"));
    ok->setToolButtonStyle(Qt::ToolButtonTextOnly);
    clicked(ok, &TdbSearchForm::btOkClick);
    connect(addButton("btClose", QStringLiteral("Schliessen"), QStringLiteral("window-close"), true),
            &QToolButton::clicked, this, &QWidget::close);

    // The extended panel: a row of heads, three rows, the filter last built.
    pSearchExt->setObjectName(QStringLiteral("pSearchExt"));
    auto *rows = new QGridLayout(pSearchExt);
    const QStringList heads = {QStringLiteral("Feld:"), QStringLiteral("Vergleich:"), QStringLiteral("Wert:")};
    const QStringList headNames = {QStringLiteral("lField"), QStringLiteral("lCompare"), QStringLiteral("lValue")};
    for (int column = 0; column < heads.size(); ++column) {
        auto *head = new QLabel(heads.at(column), pSearchExt);
        head->setObjectName(headNames.at(column));
        rows->addWidget(head, 0, column + 1);
    }
    const QStringList comparisons = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral(">"),
                                     QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    for (int i = 0; i < 3; ++i) {
        const QString row = QString::number(i + 1);
        eAndOr[i] = nullptr;
        if (i > 0) {
            eAndOr[i] = listBox(QStringLiteral("eAndOr") + row, {QStringLiteral("or"), QStringLiteral("and")}, pSearchExt);
            rows->addWidget(eAndOr[i], i + 1, 0);
        }
        eField[i] = listBox(QStringLiteral("eField") + row, {}, pSearchExt);
        eComp[i] = listBox(QStringLiteral("eComp") + row, comparisons, pSearchExt);
        eVal[i] = historyBox(QStringLiteral("eVal") + row, pSearchExt);
        rows->addWidget(eField[i], i + 1, 1);
        rows->addWidget(eComp[i], i + 1, 2);
        rows->addWidget(eVal[i], i + 1, 3);
    }
    rows->setColumnStretch(3, 1);
    btFilterExt->setObjectName(QStringLiteral("btFilterExt"));
    rows->addWidget(btFilterExt, 3, 4);
    connect(btFilterExt, &QPushButton::clicked, this, Guarded([this] { btFilterExtClick(); }));
    lFilter->setObjectName(QStringLiteral("lFilter"));
    lFilter->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(lFilter, 4, 0, 1, 5);
    pSearchExt->hide();

    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    whole->addWidget(ToolBar);
    whole->addWidget(pSearchExt);
    whole->addWidget(DBFrame(), 1);

    Init(QStringLiteral("loc"));
    DBFrame()->DBNavi()->toolBar()->adjustSize();
    if (const QWidget *main = MainForm())
        ApplyFormColor(this, main->palette().color(QPalette::Window));
}

QToolButton *TdbSearchForm::addButton(const char *name, const QString &hint, const QString &icon, bool shown)
{
    auto *button = new QToolButton(ToolBar);
    const QString control = QString::fromLatin1(name);
    button->setObjectName(control);
    button->setToolTip(hint);
    button->setIcon(QIcon::fromTheme(icon));
    // Without a picture the hint stands on the button.
    if (button->icon().isNull()) {
        button->setText(hint);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    QAction *part = ToolBar->addWidget(button);
    part->setVisible(shown);
    m_bar.insert(control, part);
    return button;
}

void TdbSearchForm::setShown(const QString &name, bool shown)
{
    if (QAction *part = m_bar.value(name))
        part->setVisible(shown);
    else if (name == QLatin1String("btFilterExt"))
        btFilterExt->setVisible(shown);
    else if (name == QLatin1String("ToolBar"))
        ToolBar->setVisible(shown);
}

bool TdbSearchForm::isShown(const QString &name) const
{
    if (const QAction *part = m_bar.value(name))
        return part->isVisible();
    if (name == QLatin1String("btFilterExt"))
        return !btFilterExt->isHidden();
    if (name == QLatin1String("ToolBar"))
        return !ToolBar->isHidden();
    if (name == QLatin1String("pSearchExt"))
        return !pSearchExt->isHidden();
    return false;
}

void TdbSearchForm::setPicture(const char *name, int picture)
{
    if (auto *button = ToolBar->findChild<QToolButton *>(QString::fromLatin1(name)))
        button->setIcon(QIcon::fromTheme(pictureIcon(picture)));
}

void TdbSearchForm::Init(const QString &func)
{
    Name.clear();
    SearFields.clear();
    Filter.clear();
    SQLDialect.clear();
    QFilter.clear();
    sQFilter->clear();
    act = DefaultAct;
    setFilter = DefaultSetFilter;
    DBFrame()->ReadOnly(true);
    setFunc(func);
    DBFrame()->DBNavi()->setFunc(QStringLiteral("fil"));
    setDb(nullptr, QString());
}

void TdbSearchForm::setDb(DataSet *ds, const QString &Fields)
{
    m_dataSet = ds;
    DBFrame()->DBNavi()->ExportFelder.clear();
    DBFrame()->DBNavi()->ImportFelder.clear();
    DBFrame()->exec(ds, Fields);
    auto *extended = ToolBar->findChild<QToolButton *>(QStringLiteral("btShowFilterExt"));
    if (extended->isChecked()) {
        extended->setChecked(false);
        btShowFilterExtClick();
    }
}

QString TdbSearchForm::setFields(const QString &Fields, const QString &typ)
{
    QStringList names;
    ExpandFieldList(m_dataSet, names, Fields);
    if (typ != QLatin1String("*")) {
        const QStringList letters = typ.split(u',');
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const QString &name) { return !letters.contains(FieldTypeLetter(m_dataSet, name)); }),
                    names.end());
    }
    for (QComboBox *box : eField) {
        box->clear();
        box->addItems(names);
    }
    return names.join(u'\n');
}

void TdbSearchForm::setFunc(const QString &f)
{
    const QStringList items = f.split(u',');
    for (int i = 0; i < items.size(); ++i) {
        QString item = items.at(i).trimmed();
        const bool on = takeSwitchValue(item);
        const QString code = item.toLower();
        const QString three = code.left(3);
        if (three == QLatin1String("nav")) {
            DBFrame()->DBNavi()->setFunc(items.mid(i + 1).join(u','));
            return;
        }
        if (code == QLatin1String("r") || code == QLatin1String("w"))
            DBFrame()->ReadOnly(code == QLatin1String("r"));
        if (three == QLatin1String("sea"))
            setShown(QStringLiteral("btSearch"), on);
        if (code == QLatin1String("fil") || code == QLatin1String("filter")) {
            setShown(QStringLiteral("btFilter"), on);
            setShown(QStringLiteral("btFilterExt"), on);
        }
        if (code == QLatin1String("filext"))
            setShown(QStringLiteral("btFilterExt"), on);
        static const QList<std::pair<const char *, const char *>> parts = {
            {"sor", "btSort"}, {"ok", "btOk"}, {"can", "btCancel"}, {"clo", "btClose"}, {"exe", "btExec"}, {"too", "ToolBar"},
        };
        for (const auto &[prefix, control] : parts) {
            if (three == QLatin1String(prefix))
                setShown(QString::fromLatin1(control), on);
        }
        const bool server = three == QLatin1String("sql");
        if (server || three == QLatin1String("loc")) {
            setShown(QStringLiteral("btSearch"), !server);
            setShown(QStringLiteral("btFilter"), true);
            setShown(QStringLiteral("btFilterDel"), !server);
            setShown(QStringLiteral("btShowFilterExt"), true);
            setShown(QStringLiteral("btSort"), false);
            setPicture("btFilter", server ? 11 : 4);
            setPicture("btShowFilterExt", server ? 12 : 54);
        }
    }
}

void TdbSearchForm::QFilterAdd(const QString &n, const QString &v)
{
    QFilter.append(n + u'=' + v);
    sQFilter->addItem(n);
    // Nothing is chosen until the user picks a quick filter.
    sQFilter->setCurrentIndex(-1);
}

void TdbSearchForm::AddButton(QToolButton *bt)
{
    bt->setParent(ToolBar);
    ToolBar->addWidget(bt)->setObjectName(bt->objectName());
}

bool TdbSearchForm::exec()
{
    if (IsDocked(this))
        DockForm(this, nullptr);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &TdbSearchForm::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
    setWindowModality(Qt::NonModal);
    return res == QLatin1String("ok");
}

void TdbSearchForm::btSearchClick()
{
    const QString text = eSearch->currentText();
    if (text.isEmpty())
        return;
    if (!DBFindText(m_dataSet, text, text == SearchStr ? 1 : 0, false))
        ShowError(TranslateText(QStringLiteral("e_not_found"), QStringLiteral("Nicht gefunden")) + QStringLiteral(" \"")
                      + text + u'"',
                  LineMarks::Keep);
    SearchStr = text;
    AddToHistory(eSearch, QString(), 0, LocalSearchHistory);
}

void TdbSearchForm::btFilterClick()
{
    const QString text = eSearch->currentText();
    QString conditions;
    if (!text.isEmpty()) {
        conditions = SearchConditions(m_dataSet, SearFields, FramedSearchText(text), SQLDialect);
        AddToHistory(eSearch, QString(), 0, SearchHistory);
    }
    applyFilter(conditions);
}

void TdbSearchForm::btFilterExtClick()
{
    QStringList conditions;
    QStringList joins;
    for (int i = 0; i < 3; ++i) {
        conditions.append(MakeFilterCond(m_dataSet, eField[i]->currentText(), eComp[i]->currentText(), eVal[i]->currentText(),
                                         SQLDialect));
        joins.append(eAndOr[i] ? eAndOr[i]->currentText() : QString());
        AddToHistory(eVal[i], QString(), 0, ValueHistory);
    }
    applyFilter(JoinedRows(conditions, joins));
}

void TdbSearchForm::applyFilter(const QString &conditions)
{
    const QString filter = WithQuickFilter(QuickFilterValue(QFilter, sQFilter->currentText()), conditions);
    lFilter->setText(filter);
    Filter = setFilter(this, filter);
    if (!m_dataSet)
        return;
    // A filter the dataset refuses leaves the one before in place.
    const QString previous = m_dataSet->filterText();
    const bool wasFiltered = m_dataSet->isFiltered();
    try {
        if (Filter.isEmpty()) {
            m_dataSet->setFiltered(false);
            return;
        }
        // Set while filtering stays on, the rows are gathered once.
        m_dataSet->setFilterText(Filter);
        m_dataSet->setFiltered(true);
    } catch (const DatabaseError &) {
        if (m_dataSet->filterText() != previous || m_dataSet->isFiltered() != wasFiltered) {
            m_dataSet->setFiltered(false);
            m_dataSet->setFilterText(previous);
            m_dataSet->setFiltered(wasFiltered);
        }
        throw;
    }
}

void TdbSearchForm::btFilterDelClick()
{
    if (m_dataSet)
        m_dataSet->setFiltered(false);
}

void TdbSearchForm::btShowFilterExtClick()
{
    const bool open = ToolBar->findChild<QToolButton *>(QStringLiteral("btShowFilterExt"))->isChecked();
    pSearchExt->setVisible(open);
    if (open && eField[0]->count() == 0)
        setFields(QStringLiteral("*"), QStringLiteral("s,n,b,d,m"));
}

void TdbSearchForm::btSortClick()
{
    DBFrame()->DBNavi()->execFunc(QStringLiteral("sort"));
}

void TdbSearchForm::btOkClick()
{
    if (m_dataSet && m_dataSet->isActive() && m_dataSet->recordCount() > 0)
        res = QStringLiteral("ok");
    tell(res);
    close();
}

void TdbSearchForm::btCancelClick()
{
    res = QStringLiteral("cancel");
    tell(res);
    close();
}

void TdbSearchForm::tell(const QString &action)
{
    if (act)
        act(this, action);
}

bool TdbSearchForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *search = ToolBar->findChild<QToolButton *>(QStringLiteral("btSearch"));
            if (isShown(QStringLiteral("btSearch")) && search->isEnabled())
                search->click();
            else
                ToolBar->findChild<QToolButton *>(QStringLiteral("btFilter"))->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TdbSearchForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_open)
        return;
    m_open = true;
    FormShow();
}

void TdbSearchForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A form hidden with the page it is docked into stays open.
    if (isHidden())
        m_open = false;
}

void TdbSearchForm::FormShow()
{
    res.clear();
    eSearch->setToolTip(SearFields);
    if (IsDocked(this) && m_dataSet && DBFrame()->DBNavi()->dbx.dataSet() != m_dataSet)
        DBFrame()->DBNavi()->dbx.setDataSet(m_dataSet);
    if (!m_dataSet || !m_dataSet->isActive())
        tell(QStringLiteral("dbini"));
    sQFilter->setFixedWidth(QFilter.isEmpty() ? 1 : QuickFilterWidth);
    if (!Name.isEmpty()) {
        const QString text = eSearch->currentText();
        eSearch->clear();
        eSearch->addItems(HistoryFromSetting(ReadIniValue(QString(), settingName())));
        eSearch->setEditText(text);
        DBFrame()->LoadPos(settingName());
    }
    if (isShown(QStringLiteral("ToolBar")) && isShown(QStringLiteral("eSearch")))
        eSearch->setFocus();
    tell(QStringLiteral("show"));
}

void TdbSearchForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    RunGuarded([this] { FormClose(); });
    emit closed();
}

void TdbSearchForm::FormClose()
{
    if (!Name.isEmpty()) {
        QStringList history;
        for (int i = 0; i < eSearch->count(); ++i)
            history.append(eSearch->itemText(i));
        try {
            WriteIniValue(QString(), settingName(), HistorySetting(history));
        } catch (const VelmoraError &error) {
            ShowError(error.message(), LineMarks::Keep);
        }
        DBFrame()->SavePos(settingName());
    }
    tell(QStringLiteral("close"));
}
