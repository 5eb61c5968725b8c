#include "foundation/widgets/applycolor.h"

#include "foundation/widgets/dockform.h"

#include <QApplication>
#include <QPalette>
#include <QToolBar>
#include <QWidget>

namespace {

void colourToolBar(QToolBar *bar, const QColor &color)
{
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    const QColor end = color == buttonFace ? QColor(0xD6, 0xD6, 0xD6) : color;
    bar->setStyleSheet(
        QStringLiteral("QToolBar { border: none; background: qlineargradient(x1:0, y1:0, "
                       "x2:0, y2:1, stop:0 #ffffff, stop:1 %1); }"
                       "QToolButton:hover { background: %1; }")
            .arg(end.name()));
}

// Owned forms are separate windows, so the widget tree is walked across
// window boundaries.
bool ownedBy(const QWidget *form, const QWidget *root)
{
    for (const QWidget *owner = form; owner; owner = owner->parentWidget()) {
        if (owner == root)
            return true;
    }
    return false;
}

} // namespace

void ApplyFormColor(QWidget *form, const QColor &color)
{
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, color);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    const QList<QToolBar *> bars = form->findChildren<QToolBar *>();
    for (QToolBar *bar : bars) {
        if (!bar->autoFillBackground())
            colourToolBar(bar, color);
    }
}

void ApplyColor(const QColor &color, QWidget *root)
{
    const QList<QWidget *> forms = ApplicationForms();
    for (QWidget *form : forms) {
        if (!root || ownedBy(form, root))
            ApplyFormColor(form, color);
    }
}
