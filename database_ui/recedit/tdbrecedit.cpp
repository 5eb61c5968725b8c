#include "database_ui/recedit/tdbrecedit.h"

#include "database/dataset/field.h"
#include "database/dbmod/dbcmd.h"
#include "database/dbmod/fieldlists.h"
#include "database/dbmod/fieldvalues.h"
#include "database_ui/widgets/tdbcheckbox.h"
#include "database_ui/widgets/tdbdateedit.h"
#include "database_ui/widgets/tdbedit.h"
#include "database_ui/widgets/tdbmemo.h"
#include "foundation/interaction.h"
#include "foundation/texts.h"
#include "foundation/widgets/guarded.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int labelLeft = 10;

} // namespace

TdbRecEdit::TdbRecEdit(QWidget *parent)
    : QDialog(parent),
      Panel1(new QLabel(u"Data"_s, this)),
      ScrollBox(new QScrollArea(this)),
      Panel2(new QWidget(this)),
      btOk(new QPushButton(u"OK"_s, Panel2)),
      btCancel(new QPushButton(u"&Abbrechen"_s, Panel2)),
      m_rows(new QWidget)
{
    setObjectName(u"dbRecEdit"_s);
    setWindowTitle(u"Data"_s);
    resize(360, 400);

    Panel1->setObjectName(u"Panel1"_s);
    QFont title = Panel1->font();
    title.setPixelSize(16);
    title.setBold(true);
    Panel1->setFont(title);
    Panel1->setContentsMargins(10, 4, 10, 4);

    ScrollBox->setObjectName(u"ScrollBox"_s);
    ScrollBox->setWidget(m_rows);
    ScrollBox->setWidgetResizable(false);
    edRef = new QLineEdit(m_rows);
    edRef->setObjectName(u"edRef"_s);
    edRef->setGeometry(120, 10, 200, 21);
    edRef->hide();
    watchWheel(ScrollBox->viewport());

    Panel2->setObjectName(u"Panel2"_s);
    btOk->setObjectName(u"btOk"_s);
    btOk->setDefault(true);
    btCancel->setObjectName(u"btCancel"_s);
    auto *buttons = new QHBoxLayout(Panel2);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    connect(btOk, &QPushButton::clicked, this, Guarded([this] { btOkClick(); }));
    connect(btCancel, &QPushButton::clicked, this, Guarded([this] { btCancelClick(); }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox, 1);
    layout->addWidget(Panel2);
}

TdbRecEdit::~TdbRecEdit() = default;

bool TdbRecEdit::exec(DataSet *dataSet, const QString &Fields, const QString &RoFields)
{
    if (dataSet)
        CreaDs(dataSet, Fields, RoFields);
    interaction().dialog(*this);
    clearObjList();
    return true;
}

void TdbRecEdit::CreaDs(DataSet *dataSet, const QString &Fields, const QString &RoFields)
{
    clearObjList();
    db.setDataSet(dataSet);
    const QString fields = FieldListText(dataSet, Fields);
    const QString readOnly = RoFields.isEmpty() ? QString() : FieldListText(dataSet, RoFields);

    int top = edRef->y();
    for (const QString &name : fields.split(u',', Qt::SkipEmptyParts)) {
        const QString letter = FieldTypeLetter(dataSet, name);
        const Field *field = dataSet->findField(name);
        // Pictures and other binary fields carry no letter of their own, but
        // an edit would show their bytes as text and could write them back so.
        if (letter == "x"_L1 || (field && isBinaryType(field->type())))
            continue;
        auto *label = new QLabel(name, m_rows);
        label->move(labelLeft, top + 2);
        label->show();
        m_objList.append(label);

        QWidget *editor = nullptr;
        FieldLink *link = nullptr;
        int height = edRef->height();
        if (letter == "b"_L1) {
            auto *check = new TDBCheckBox(m_rows);
            link = &check->link();
            editor = check;
        } else if (letter == "m"_L1) {
            auto *memo = new TDBMemo(m_rows);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            watchWheel(memo->viewport());
            link = &memo->link();
            editor = memo;
            height *= 3;
        } else if (field && field->type() == FieldType::Date) {
            // A date box only where the field holds no time it could lose.
            auto *date = new TDBDateEdit(m_rows);
            link = &date->link();
            editor = date;
        } else {
            auto *edit = new TDBEdit(m_rows);
            link = &edit->link();
            editor = edit;
        }
        editor->setGeometry(edRef->x(), top, edRef->width(), height);
        editor->setEnabled(!InList(name, readOnly));
        link->setDataSource(&db);
        link->setFieldName(name);
        watchWheel(editor);
        editor->show();
        m_objList.append(editor);
        m_editors.append(editor);
        top += height;
    }
    m_rows->resize(edRef->x() + edRef->width() + labelLeft, top + edRef->y());
}

QList<QWidget *> TdbRecEdit::editors() const
{
    QList<QWidget *> shown;
    for (const QPointer<QWidget> &editor : m_editors) {
        if (editor)
            shown.append(editor);
    }
    return shown;
}

void TdbRecEdit::btOkClick()
{
    DBCmd(ds(), u"post"_s, DBErrRaise);
    closeByFormClose();
}

void TdbRecEdit::btCancelClick()
{
    DBCmd(ds(), u"cancel"_s, DBErrSilent);
    closeByFormClose();
}

void TdbRecEdit::closeByFormClose()
{
    const bool docked = !isWindow();
    if (FormClose == "c"_L1 || (FormClose == "a"_L1 && !docked))
        done(Interaction::Ok);
}

void TdbRecEdit::clearObjList()
{
    for (const QPointer<QWidget> &control : std::as_const(m_objList))
        delete control.data();
    m_objList.clear();
    m_editors.clear();
    m_rows->resize(0, 0);
}

void TdbRecEdit::watchWheel(QWidget *widget)
{
    widget->installEventFilter(this);
}

void TdbRecEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TdbRecEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A focused memo scrolls itself; everywhere else the wheel scrolls the
    // rows, so that it never turns a date or number it passes over.
    if (event->type() != QEvent::Wheel || qobject_cast<TDBMemo *>(QApplication::focusWidget()))
        return QDialog::eventFilter(watched, event);
    // A fine wheel or a touchpad sends parts of a notch; they add up.
    m_wheelRest += static_cast<QWheelEvent *>(event)->angleDelta().y();
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    QScrollBar *bar = ScrollBox->verticalScrollBar();
    bar->setValue(bar->value() - steps * bar->singleStep());
    return true;
}
