#include "modules/moduleform.h"

#include "database/dbmod/dbcmd.h"
#include "database_ui/search/tdbsearchform.h"
#include "database_ui/navigator/toolform.h"
#include "database_ui/widgets/tdbcheckbox.h"
#include "database_ui/widgets/tdbcombobox.h"
#include "database_ui/widgets/tdbedit.h"
#include "database_ui/widgets/tdbmemo.h"
#include "foundation/error.h"
#include "foundation/linkaddress.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/widgets/dockform.h"
#include "foundation/widgets/guarded.h"
#include "modules/ratingcolor.h"
#include "foundation/widgets/wrapbar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QShowEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QSplitterHandle>
#include <QVBoxLayout>

namespace {

const char ModuleProperty[] = "velmoraModuleForm";

const char *const PageCaptions[] = {"Adresse", "Kontakt", "Notizen", "Code", "Felder", "Bild"};

} // namespace

TModuleForm::TModuleForm(const QString &newCaption, const QString &pictureField, bool keepListBound,
                         const QString &listName, const QString &searchFields, QWidget *parent)
    : QWidget(parent), m_newCaption(newCaption), m_pictureField(pictureField), m_keepListBound(keepListBound)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list above, the record below; the user moves the line between them.
    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setObjectName(QStringLiteral("ListSplitter"));
    m_split->setChildrenCollapsible(false);
    layout->addWidget(m_split);
    ListControl = new QWidget(m_split);
    ListControl->setObjectName(QStringLiteral("ListControl"));
    ListControl->setLayout(new QVBoxLayout);
    ListControl->layout()->setContentsMargins(0, 0, 0, 0);
    // The record scrolls where the window is too low for all of it.
    auto *recordArea = new QScrollArea(m_split);
    recordArea->setObjectName(QStringLiteral("RecordArea"));
    recordArea->setFrameShape(QFrame::NoFrame);
    recordArea->setWidgetResizable(true);
    auto *record = new QWidget(recordArea);
    auto *recordLayout = new QVBoxLayout(record);
    recordLayout->setContentsMargins(0, 0, 0, 0);
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    // Kept when the line is let go, not on every step of the drag: each save
    // writes the ini file through to the disk.
    m_split->handle(1)->installEventFilter(this);

    m_toolBar = new QWidget(record);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    auto *bar = new QHBoxLayout(m_toolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    for (const QString &caption : {newCaption, QStringLiteral("Löschen"), QStringLiteral("Liste"),
                                   QStringLiteral("Ok"), QStringLiteral("Abbruch"), QStringLiteral("Schliessen")})
        bar->addWidget(addButton(m_toolBar, QString(), caption));
    bar->addStretch();
    recordLayout->addWidget(m_toolBar);

    m_detail = new QWidget(record);
    m_detail->setObjectName(QStringLiteral("Detail"));
    auto *detail = new QHBoxLayout(m_detail);
    detail->setContentsMargins(4, 4, 4, 4);
    m_pages = new QTabWidget(m_detail);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    for (const char *caption : PageCaptions) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QStringLiteral("tab") + QLatin1String(caption));
        new QFormLayout(page);
        m_pages->addTab(page, QLatin1String(caption));
    }
    detail->addWidget(m_pages, 1);
    recordLayout->addWidget(m_detail, 1);
    recordArea->setWidget(record);

    QFormLayout *notes = pageLayout(QStringLiteral("Notizen"));
    notes->addRow(boundBox<TDBMemo>(QStringLiteral("Note"), page(QStringLiteral("Notizen"))));
    notes->addRow(addButton(page(QStringLiteral("Notizen")), QStringLiteral("btZoom"), QStringLiteral("&Zoom (Notizen)")));

    QFormLayout *fields = pageLayout(QStringLiteral("Felder"));
    for (int i = 1; i <= 3; ++i)
        addEdit(fields, QStringLiteral("Feld%1").arg(i), QStringLiteral("Field%1").arg(i));

    QFormLayout *code = pageLayout(QStringLiteral("Code"));
    m_flagsGroup = new QGroupBox(QStringLiteral("Flags"), page(QStringLiteral("Code")));
    auto *flags = new QFormLayout(m_flagsGroup);
    m_ratingBox = boundBox<TDBComboBox>(QStringLiteral("Rating"), m_flagsGroup);
    m_ratingBox->addItems({QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("-1"),
                           QStringLiteral("-2")});
    m_ratingLabel = new QLabel(QStringLiteral("Rating"), m_flagsGroup);
    m_ratingLabel->setObjectName(QStringLiteral("lRating"));
    m_ratingLabel->setAutoFillBackground(true);
    flags->addRow(m_ratingLabel, m_ratingBox);
    code->addRow(m_flagsGroup);
    m_codeGroup = new QGroupBox(QStringLiteral("Code"), page(QStringLiteral("Code")));
    new QFormLayout(m_codeGroup);
    code->addRow(m_codeGroup);
    connect(m_ratingBox, &QComboBox::currentTextChanged, this, &TModuleForm::edRatingChange);
    connect(&m_source, &TDataSource::scrolled, this, &TModuleForm::edRatingChange);
    connect(&m_source, &TDataSource::dataChanged, this, &TModuleForm::edRatingChange);
    connect(&m_source, &TDataSource::recordsReset, this, &TModuleForm::edRatingChange);

    QFormLayout *picture = pageLayout(QStringLiteral("Bild"));
    picture->addRow(addButton(page(QStringLiteral("Bild")), QStringLiteral("btPicture"), QStringLiteral("Bearbeiten...")));

    createListArea(listName, searchFields);
    edRatingChange();
}

TModuleForm::~TModuleForm()
{
    // The list may float as a window of its own; it goes with its form.
    delete m_searchForm;
}

void TModuleForm::createListArea(const QString &listName, const QString &searchFields)
{
    m_searchForm = new TdbSearchForm;
    m_searchForm->Name = listName;
    m_searchForm->SearFields = searchFields;
    m_searchForm->setFunc(QStringLiteral("loc,navi,w,fil,ins,del,Sort"));
    searchNavigator()->setProperty(ModuleProperty, QVariant::fromValue<QObject *>(this));
}

void TModuleForm::addSearchButton(QToolButton *button)
{
    m_searchForm->AddButton(button);
    auto *bar = m_searchForm->findChild<WrapBar *>(QStringLiteral("ToolBar"));
    const QList<QAction *> actions = bar->actions();
    QAction *added = actions.last();
    for (int i = 0; i + 1 < actions.size(); ++i) {
        if (bar->widgetForAction(actions.at(i))->objectName() == u"btSearch") {
            bar->removeAction(added);
            bar->insertAction(actions.at(i + 1), added);
            break;
        }
    }
}

void TModuleForm::bindList(DataSet *dataSet)
{
    m_searchForm->setDb(dataSet, QString());
}

TDBNavi *TModuleForm::searchNavigator() const
{
    return m_searchForm->DBFrame()->DBNavi();
}

QComboBox *TModuleForm::searchBox() const
{
    return m_searchForm->findChild<QComboBox *>(QStringLiteral("eSearch"));
}

bool TModuleForm::listShown() const
{
    return !m_searchForm->isHidden();
}

TModuleForm *TModuleForm::formOf(TDBNavi *navigator)
{
    return qobject_cast<TModuleForm *>(navigator->property(ModuleProperty).value<QObject *>());
}

QString TModuleForm::ListNaviFunc(TDBNavi *navigator, const QString &command)
{
    TModuleForm *form = formOf(navigator);
    if (form && command == u"close") {
        form->closeList();
        return QString();
    }
    if (form && command.startsWith(QLatin1String("sort:"))) {
        const QString sortFields = command.mid(5);
        ShowMsg(sortFields, QStringLiteral("i"));
        form->m_table.setSortFields(sortFields);
        return QString();
    }
    return command;
}

void TModuleForm::closeList()
{
    if (listShown())
        DockForm(m_searchForm, nullptr);
}

QWidget *TModuleForm::page(const QString &caption) const
{
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->tabText(i) == caption)
            return m_pages->widget(i);
    }
    return nullptr;
}

QFormLayout *TModuleForm::pageLayout(const QString &caption) const
{
    QWidget *shown = page(caption);
    return shown ? qobject_cast<QFormLayout *>(shown->layout()) : nullptr;
}

QToolButton *TModuleForm::toolButton(const QString &caption) const
{
    // Only the form's own: the docked list has buttons of the same captions.
    for (QToolButton *button : findChildren<QToolButton *>()) {
        if (m_searchForm->isAncestorOf(button))
            continue;
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

QToolButton *TModuleForm::addButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connectButton(button);
    return button;
}

void TModuleForm::connectButton(QToolButton *button)
{
    connect(button, &QToolButton::clicked, this, Guarded([this, button] { FuncClick(button); }));
}

TDBEdit *TModuleForm::addEdit(QFormLayout *layout, const QString &caption, const QString &field)
{
    TDBEdit *edit = boundBox<TDBEdit>(field, layout->parentWidget());
    layout->addRow(caption, edit);
    return edit;
}

QToolButton *TModuleForm::addSideButton(QWidget *box, const QString &name, const QString &text,
                                        const QString &hint, QFormLayout *layout, const QString &caption)
{
    auto *row = new QWidget(layout->parentWidget());
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    line->addWidget(box, 1);
    QToolButton *button = addButton(row, name, text);
    button->setToolTip(hint);
    line->addWidget(button);
    layout->addRow(caption, row);
    return button;
}

void TModuleForm::addFlag(const QString &caption, const QString &field)
{
    auto *box = boundBox<TDBCheckBox>(field, m_flagsGroup);
    box->setText(caption);
    box->setValueChecked(QStringLiteral("Wahr;1;True"));
    box->setValueUnchecked(QStringLiteral("Falsch;0;False"));
    // In the order given, above the rating.
    auto *flags = qobject_cast<QFormLayout *>(m_flagsGroup->layout());
    flags->insertRow(flags->rowCount() - 1, box);
}

void TModuleForm::FuncClick(QObject *sender)
{
    auto *button = qobject_cast<QToolButton *>(sender);
    if (!button)
        return;
    const QString caption = button->text();
    const QString name = button->objectName();
    if (caption == m_newCaption)
        DBCmd(&m_table, QStringLiteral("new"), DBErrRaise);
    else if (caption == u"Löschen")
        DBCmd(&m_table, QStringLiteral("del"), DBErrRaise);
    else if (caption == u"Ok")
        DBCmd(&m_table, QStringLiteral("post"), DBErrRaise);
    else if (caption == u"Abbruch")
        DBCmd(&m_table, QStringLiteral("cancel"), DBErrSilent);
    else if (caption == u"Schliessen") {
        DBCmd(&m_table, QStringLiteral("cancel"), DBErrSilent);
        close();
    } else if (caption == u"Liste")
        toggleList();
    else if (name == u"btZoom") {
        if (ToolForm *tool = requireToolForm())
            tool->memo(&m_table, QStringLiteral("Note"), false);
    } else if (name == u"btPicture")
        openPictureTool();
    else if (name == u"btMail")
        openLinkBox(QStringLiteral("edEMail"), LinkKind::Mail);
    else if (name == u"btUrl")
        openLinkBox(QStringLiteral("edUrl"), LinkKind::Web);
    else if (name == u"btDateMut")
        touchDateMut();
}

void TModuleForm::toggleList()
{
    if (listShown()) {
        closeList();
        if (!m_keepListBound)
            bindList(nullptr);
        return;
    }
    bindList(&m_table);
    DockForm(m_searchForm, ListControl);
}

void TModuleForm::openPictureTool()
{
    if (ToolForm *tool = requireToolForm())
        tool->image(&m_table, m_pictureField, QString());
}

void TModuleForm::openLinkBox(const QString &boxName, LinkKind kind)
{
    const auto *box = findChild<QLineEdit *>(boxName);
    if (!box || box->text().trimmed().isEmpty())
        return;
    // Only a web or mail address is opened: a path or program name from a
    // record (a card's URL) would start that program.
    const QUrl url = kind == LinkKind::Mail ? MailAddressOf(box->text()) : WebAddressOf(box->text());
    if (url.isEmpty()) {
        ShowError((kind == LinkKind::Mail ? QStringLiteral("'%1' ist keine E-Mail-Adresse.")
                                          : QStringLiteral("'%1' ist keine Webadresse (http oder https) und wird nicht geöffnet."))
                      .arg(box->text()),
                  LineMarks::Keep);
        return;
    }
    if (!QDesktopServices::openUrl(url))
        ShowError(QStringLiteral("%1 kann nicht geöffnet werden.").arg(url.toString()), LineMarks::Keep);
}

void TModuleForm::touchDateMut()
{
    DBCmd(&m_table, QStringLiteral("edit"), DBErrRaise);
    m_table.fieldByName(QStringLiteral("DateMut"))->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TModuleForm::edRatingChange()
{
    QPalette palette = m_ratingLabel->palette();
    palette.setColor(QPalette::Window, RatingColor(m_ratingBox->currentText()));
    m_ratingLabel->setPalette(palette);
}

QString TModuleForm::splitSetting() const
{
    return objectName() + QStringLiteral("Split");
}

void TModuleForm::saveSplit()
{
    const QList<int> sizes = m_split->sizes();
    try {
        WriteIniValue(QString(), splitSetting(), QStringLiteral("%1,%2").arg(sizes.value(0)).arg(sizes.value(1)));
    } catch (const VelmoraError &) {
        // A place that cannot be kept is no reason to stop the user dragging.
    }
}

bool TModuleForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_split->handle(1) && event->type() == QEvent::MouseButtonRelease)
        saveSplit();
    return QWidget::eventFilter(watched, event);
}

void TModuleForm::restoreSplit()
{
    const QStringList sizes = ReadIniValue(QString(), splitSetting()).split(u',');
    const int list = sizes.value(0).toInt();
    const int record = sizes.value(1).toInt();
    if (list > 0 && record > 0) {
        m_split->setSizes({list, record});
        return;
    }
    // At first the record as high as it needs, but never more than half.
    const int total = m_split->height() > 0 ? m_split->height() : height();
    const QWidget *recordPart = static_cast<QScrollArea *>(m_split->widget(1))->widget();
    const int recordHeight = qMin(recordPart->sizeHint().height(), total / 2);
    m_split->setSizes({total - recordHeight, recordHeight});
}

void TModuleForm::FormShow()
{
    restoreSplit();
    OpenDB();
    if (!InList(QStringLiteral("list"), Option))
        return;
    toolButton(QStringLiteral("Liste"))->hide();
    m_searchForm->setFunc(QStringLiteral("-clo"));
    bindList(&m_table);
    DockForm(m_searchForm, ListControl);
}

void TModuleForm::FormClose()
{
    closeList();
}

void TModuleForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        RunGuarded([this] { FormShow(); });
    }
}

bool TModuleForm::FormCloseQuery()
{
    const DataSet::State state = m_table.isActive() ? m_table.state() : DataSet::State::Browse;
    if (state == DataSet::State::Browse || !m_table.isModified())
        return true;
    switch (MsgDialog(QStringLiteral("Die Änderungen am aktuellen Datensatz speichern?"),
                      Interaction::DialogType::Confirmation, Interaction::Yes | Interaction::No | Interaction::Cancel)) {
    case Interaction::Yes:
        return DBCmd(&m_table, QStringLiteral("post"), DBErrShow);
    case Interaction::No:
        m_table.cancel();
        return true;
    default:
        return false;
    }
}

void TModuleForm::closeEvent(QCloseEvent *event)
{
    bool close = false;
    try {
        close = FormCloseQuery();
        if (close)
            FormClose();
    } catch (...) {
        ShowCurrentException();
    }
    if (!close) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
