#include "foundation/widgets/dlgform.h"

#include "foundation/messages.h"
#include "foundation/texts.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int buttonStripHeight = 41;
constexpr int buttonWidth = 100;
constexpr int memoHeight = 89;

// X11 keeps window coordinates in 16 bits: a larger number would make a
// window that cannot be shown, so it counts as no number.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -32767 || value > 32767)
        return std::nullopt;
    return value;
}

bool isInput(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QCheckBox *>(widget)
           || qobject_cast<const TRadioGroup *>(widget);
}

// Controls whose own children are parts of them, never inputs of their own.
bool isOpaque(const QWidget *widget)
{
    return isInput(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QAbstractScrollArea *>(widget);
}

// The input controls inside con, depth first in creation order.
void walkInputs(QWidget *con, const std::function<void(QWidget *)> &visit)
{
    if (!con)
        return;
    if (isInput(con)) {
        visit(con);
        return;
    }
    if (isOpaque(con))
        return;
    for (QObject *child : con->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            walkInputs(widget, visit);
    }
}

QString memoText(const QString &value)
{
    return QString(value).replace(u'|', u'\n');
}

} // namespace

TRadioGroup::TRadioGroup(const QStringList &items, QWidget *parent) : QGroupBox(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(0);
    for (const QString &item : items) {
        auto *button = new QRadioButton(item, this);
        layout->addWidget(button);
        m_buttons.append(button);
    }
}

int TRadioGroup::itemIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isChecked())
            return i;
    }
    return -1;
}

void TRadioGroup::setItemIndex(int index)
{
    for (QRadioButton *button : std::as_const(m_buttons))
        button->setAutoExclusive(false);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i == index);
    for (QRadioButton *button : std::as_const(m_buttons))
        button->setAutoExclusive(true);
}

struct TDlgForm::Run
{
    int margin;
    int top;
    int width;
    bool preset = false;
    bool generated = false;
    QString buttons;   // null while no "bt" item was given
};

TDlgForm::TDlgForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Panel1(new QWidget(this)),
      lbMsg(new QLabel(Panel1)),
      Panel2(new QWidget(this)),
      pButton(new QWidget(this)),
      lbTitle(new QLabel(this)),
      m_scroll(new QScrollArea(this))
{
    setObjectName(u"DlgForm"_s);
    setWindowTitle(u"Info"_s);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    lbMsg->setObjectName(u"lbMsg"_s);
    lbMsg->setWordWrap(true);
    lbMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->hide();
    pButton->setObjectName(u"pButton"_s);
    lbTitle->setObjectName(u"lbTitle"_s);
    QFont title(u"Tahoma"_s);
    title.setPixelSize(16);
    title.setBold(true);
    lbTitle->setFont(title);
    QPalette navy = lbTitle->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lbTitle->setPalette(navy);
    lbTitle->hide();
    m_scroll->setWidgetResizable(false);
    m_scroll->hide();
}

TDlgForm::~TDlgForm() = default;

void TDlgForm::place(QWidget *control, Run &run, int gap, int dy)
{
    control->move(run.margin, run.top + dy);
    control->show();
    m_objList.append(control);
    run.top += control->height() + gap;
    run.generated = true;
}

void TDlgForm::processItem(const QString &item, QString &rest, Run &run)
{
    const QStringList parts = item.split(u':');
    const QString key = parts.value(0);
    const QString first = parts.value(1);
    const QString second = parts.value(2);

    // The kinds of message put their items in front of the rest.
    struct Kind
    {
        const char *key;
        const char *items;
        const char *captionKey;
        const char *caption;
    };
    static const Kind kinds[] = {
        {"i", "bt:ok;", nullptr, nullptr},
        {"c", "bt:yes,no;", "confirm", "Bestätigen"},
        {"q", "bt:yes,no;", "confirm", "Bestätigen"},
        {"?", "bt:yes,no;", "confirm", "Bestätigen"},
        {"e", "bt:ok;fs:red;", "error", "Fehler"},
        {"w", "bt:ok;fs:blue;", "warning", "Warnung"},
    };
    for (const Kind &kind : kinds) {
        if (key != QLatin1String(kind.key))
            continue;
        rest.prepend(QString::fromLatin1(kind.items));
        if (kind.captionKey)
            setWindowTitle(TranslateText(QString::fromLatin1(kind.captionKey), QString::fromUtf8(kind.caption)));
        return;
    }

    const std::optional<int> value = number(first);
    if (key == "x"_L1 && value) {
        run.margin = *value == 0 ? x : *value;
    } else if (key == "y"_L1 && value) {
        run.top += *value;
    } else if (key == "l"_L1 && value) {
        run.width = *value;
        resize(run.width + 2 * run.margin, height());
    } else if (key == "fw"_L1 && value) {
        resize(*value, height());
        run.width = *value - 2 * run.margin;
    } else if (key == "val"_L1) {
        run.preset = true;
    } else if (key == "t"_L1 && parts.size() > 1) {
        setWindowTitle(first);
    } else if (key == "fs"_L1) {
        setMessageStyle(first);
    } else if (key == "bt"_L1) {
        run.buttons = first.isNull() ? u""_s : first;
    } else {
        addControl(key, first, second, run);
    }
}

void TDlgForm::setMessageStyle(const QString &style)
{
    // "geen" is how older layout texts spell green.
    static const QList<std::pair<QString, QColor>> colours = {
        {u"red"_s, QColor(0xFF, 0x00, 0x00)},  {u"blue"_s, QColor(0x00, 0x00, 0xFF)},
        {u"geen"_s, QColor(0x00, 0x80, 0x00)}, {u"green"_s, QColor(0x00, 0x80, 0x00)},
        {u"navy"_s, QColor(0x00, 0x00, 0x80)},
    };
    QFont font = lbMsg->font();
    QPalette palette = lbMsg->palette();
    if (style == "t"_L1) {
        font = lbTitle->font();
        palette.setColor(QPalette::WindowText, lbTitle->palette().color(QPalette::WindowText));
    } else if (style == "b"_L1) {
        font.setBold(true);
    }
    for (const auto &[name, colour] : colours) {
        if (style == name)
            palette.setColor(QPalette::WindowText, colour);
    }
    lbMsg->setFont(font);
    lbMsg->setPalette(palette);
}

void TDlgForm::addControl(const QString &key, const QString &first, const QString &second, Run &run)
{
    if (key == "lb"_L1) {
        auto *label = new QLabel(first, Panel2);
        label->setWordWrap(true);
        label->resize(run.width, qMax(label->heightForWidth(qMax(run.width, 1)), label->fontMetrics().height()));
        place(label, run, 4, 3);
    } else if (key == "ed"_L1) {
        auto *edit = new QLineEdit(first, Panel2);
        edit->resize(run.width, edit->sizeHint().height());
        place(edit, run, 1);
    } else if (key == "comb"_L1) {
        auto *combo = new QComboBox(Panel2);
        combo->setEditable(true);
        if (!first.isEmpty())
            combo->addItems(first.split(u','));
        combo->setCurrentText(second);
        combo->resize(run.width, combo->sizeHint().height());
        place(combo, run, 3);
    } else if (key == "me"_L1) {
        auto *memo = new QPlainTextEdit(memoText(first), Panel2);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->resize(run.width, memoHeight);
        place(memo, run, 1);
    } else if (key == "cb"_L1) {
        auto *check = new QCheckBox(first, Panel2);
        check->setChecked(IsYes(second));
        check->resize(run.width, check->sizeHint().height());
        place(check, run, 1);
    } else if (key == "rg"_L1) {
        const QStringList items = first.isEmpty() ? QStringList() : first.split(u',');
        auto *group = new TRadioGroup(items, Panel2);
        if (!second.isEmpty())
            group->setItemIndex(StrToIntLoose(second));
        group->resize(run.width, 22 * static_cast<int>(items.size()) + 10);
        place(group, run, 3);
    }
}

void TDlgForm::addButtons(const QString &list, bool withCon)
{
    struct Kind
    {
        const char *word;
        Interaction::Button button;
        QString caption;
    };
    const QList<Kind> kinds = {
        {"ok", Interaction::Ok, u"OK"_s},
        {"yes", Interaction::Yes, TranslateText(u"yes"_s, u"Ja"_s)},
        {"no", Interaction::No, TranslateText(u"no"_s, u"Nein"_s)},
        {"can", Interaction::Cancel, TranslateText(u"cancel"_s, u"Abbrechen"_s)},
    };
    const QString words = list.isNull() ? (withCon ? u"ok,can"_s : u"ok"_s) : list;
    int n = 0;
    for (const Kind &kind : kinds) {
        if (!InList(QString::fromLatin1(kind.word), words))
            continue;
        auto *button = new QPushButton(kind.caption, pButton);
        button->setObjectName(u"bt"_s + QString::fromLatin1(kind.word));
        button->setGeometry(buttonWidth * n + x + 2, 8, buttonWidth, 25);
        button->setAutoDefault(false);
        button->setDefault(n == 0);
        const Interaction::Button result = kind.button;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        button->show();
        m_objList.append(button);
        ++n;
    }
}

bool TDlgForm::exec(const QString &msg, const QString &func, QWidget *Con)
{
    m_ix = -1;
    Run run{x, y, Length, false, false, QString()};
    setWindowTitle(u"Info"_s);
    Panel2->hide();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(FormWidth, height());
    lbMsg->setFont(font());
    lbMsg->setPalette(palette());

    QString rest = func;
    while (!rest.isEmpty())
        processItem(CutItem(rest, u";"_s), rest, run);

    QWidget *shown = Con;
    if (run.generated) {
        Panel2->resize(run.width + 2 * x, run.top + y);
        Panel2->show();
        shown = Panel2;
    }
    if (shown)
        resize(shown->width(), height());

    lbMsg->setGeometry(5, 5, qMax(width() - 10, 1), 0);
    lbMsg->setText(msg);
    lbMsg->resize(lbMsg->width(), qMax(lbMsg->heightForWidth(lbMsg->width()), lbMsg->fontMetrics().height()));
    Panel1->setGeometry(0, 0, width(), lbMsg->height() + 10);

    int bottom = Panel1->height();
    if (shown) {
        if (shown->parentWidget() != this)
            shown->setParent(this);
        shown->setGeometry(0, bottom, width(), shown->height());
        const int room = roomForControls();
        if (shown->height() > room) {
            // More inputs than the screen holds scroll, so the buttons stay in reach.
            m_scroll->setWidget(shown);
            resize(width() + m_scroll->verticalScrollBar()->sizeHint().width() + 2 * m_scroll->frameWidth(), height());
            m_scroll->setGeometry(0, bottom, width(), room);
            m_scroll->show();
            bottom += room;
        } else {
            shown->show();
            bottom += shown->height();
        }
    }
    Panel1->resize(width(), Panel1->height());
    pButton->setGeometry(0, bottom, width(), buttonStripHeight);
    setFixedSize(width(), bottom + buttonStripHeight);
    addButtons(run.buttons, shown != nullptr);

    if (run.preset) {
        m_ix = 0;
        setVal(shown);
    }
    ValStr.clear();
    ValList.clear();

    mrRes = interaction().dialog(*this);

    if (shown) {
        getVal(shown);
        ValStr = ValList.join(u'\n').trimmed();
        if (m_scroll->widget()) {
            m_scroll->takeWidget();
            m_scroll->hide();
        }
        shown->setParent(shown == Panel2 ? this : nullptr);
    }
    clearObjList();
    Panel2->hide();
    return mrRes == Interaction::Ok || mrRes == Interaction::Yes;
}

int TDlgForm::roomForControls() const
{
    // What a window frame and title take, roughly.
    constexpr int frame = 60;
    const QScreen *shownOn = screen();
    if (!shownOn)
        return QWIDGETSIZE_MAX;
    return qMax(shownOn->availableGeometry().height() - Panel1->height() - buttonStripHeight - frame, 100);
}

void TDlgForm::clearObjList()
{
    for (const QPointer<QWidget> &control : std::as_const(m_objList))
        delete control.data();
    m_objList.clear();
}

void TDlgForm::setVal(QWidget *con)
{
    walkInputs(con, [this](QWidget *control) { setValOf(control); });
}

void TDlgForm::getVal(QWidget *con)
{
    walkInputs(con, [this](QWidget *control) { getValOf(control); });
}

void TDlgForm::setValOf(QWidget *control)
{
    if (m_ix < 0 || m_ix >= ValList.size())
        return;
    const QString value = ValList.at(m_ix++);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentText(value);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(memoText(value));
    else if (auto *check = qobject_cast<QCheckBox *>(control))
        check->setChecked(IsYes(value));
    else if (auto *group = qobject_cast<TRadioGroup *>(control))
        group->setItemIndex(StrToIntLoose(value));
}

void TDlgForm::getValOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        ValList.append(edit->text());
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        ValList.append(combo->currentText());
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        ValList.append(memo->toPlainText().replace(u'\n', u'|'));
    else if (auto *check = qobject_cast<QCheckBox *>(control))
        ValList.append(YesNoItem(check->isChecked()));
    else if (auto *group = qobject_cast<TRadioGroup *>(control))
        ValList.append(QString::number(group->itemIndex()));
}
