#include "launcher/dockform.h"

#include "foundation/texts.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char kDockedProperty[] = "velmoraDocked";

QPointer<QWidget> &mainForm()
{
    static QPointer<QWidget> form;
    return form;
}

void centreOn(QWidget *form, const QWidget *anchor)
{
    QRect area;
    if (anchor && anchor->isVisible())
        area = anchor->frameGeometry();
    else if (const QScreen *screen = QApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

} // namespace

QWidget *MainForm()
{
    return mainForm();
}

void SetMainForm(QWidget *form)
{
    mainForm() = form;
}

QList<QWidget *> ApplicationForms()
{
    QList<QWidget *> result;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *widget : all) {
        const Qt::WindowType type = widget->windowType();
        const bool window = widget->isWindow()
                            && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
        if (window || IsDocked(widget))
            result.append(widget);
    }
    return result;
}

bool IsDocked(const QWidget *form)
{
    return form->property(kDockedProperty).toBool() && form->parentWidget();
}

void DockForm(QWidget *form, QWidget *panel)
{
    Q_ASSERT(form);
    if (panel) {
        QLayout *layout = panel->layout();
        if (!layout) {
            layout = new QVBoxLayout(panel);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        if (form->parentWidget() != panel)
            form->setParent(panel, Qt::Widget);
        if (layout->indexOf(form) < 0)
            layout->addWidget(form);
        form->setProperty(kDockedProperty, true);
        form->show();
        return;
    }
    form->close();
    if (QWidget *parent = form->parentWidget()) {
        if (QLayout *layout = parent->layout())
            layout->removeWidget(form);
    }
    form->setProperty(kDockedProperty, false);
    const QSize size = form->size();
    form->setParent(nullptr, Qt::Window);
    // The program ends with its main window, not with its last window.
    form->setAttribute(Qt::WA_QuitOnClose, false);
    form->resize(size.expandedTo(form->minimumSizeHint()));
    centreOn(form, MainForm());
}

bool CloseVisibleForms(const QString &names, const QString &keep)
{
    bool closed = true;
    const QList<QWidget *> candidates = ApplicationForms();
    for (QWidget *form : candidates) {
        // A form's own visibility counts: one docked into a hidden panel or
        // page is still open.
        if (form == MainForm() || form->isHidden())
            continue;
        const QString name = form->objectName();
        if (!names.isEmpty() && !InList(name, names))
            continue;
        if (!keep.isEmpty() && InList(name, keep))
            continue;
        closed = form->close() && closed;
    }
    return closed;
}
