#include "foundation/widgets/formplacement.h"

#include "foundation/error.h"
#include "foundation/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

int readInteger(const QString &key, const QString &defaultValue)
{
    const QString text = ReadIniValue(QString(), key, defaultValue).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw VelmoraError(u"'%1' ist kein gültiger Integerwert."_s.arg(text));
    return value;
}

QSize screenSize(const QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

void FormPlacement(QWidget *form, bool save, bool withSize)
{
    if (!form || !form->isWindow())
        return;
    const QString name = form->objectName();
    // The client area's position, saved and restored alike: frame and
    // client differ by the manager's frame, and a window placed before it
    // has one lands by its client area.
    if (save) {
        const QPoint position = form->geometry().topLeft();
        WriteIniValue(QString(), name + ".top"_L1, QString::number(position.y()));
        WriteIniValue(QString(), name + ".left"_L1, QString::number(position.x()));
        if (withSize) {
            WriteIniValue(QString(), name + ".Height"_L1, QString::number(form->height()));
            WriteIniValue(QString(), name + ".Width"_L1, QString::number(form->width()));
        }
        return;
    }
    // Stored coordinates are the window's own: no automatic placement.
    form->setAttribute(Qt::WA_Moved);
    const QSize screen = screenSize(form);
    QPoint position = form->geometry().topLeft();
    const int top = readInteger(name + ".top"_L1, u"-10"_s);
    if (top >= -9 && top < screen.height() - 100)
        position.setY(top);
    const int left = readInteger(name + ".left"_L1, u"-10"_s);
    if (left >= -9 && left < screen.width() - 100)
        position.setX(left);
    QSize size = form->size();
    if (withSize) {
        const int height = readInteger(name + ".Height"_L1, u"10"_s);
        const int width = readInteger(name + ".Width"_L1, u"10"_s);
        size = QSize(width > 10 ? width : size.width(), height > 10 ? height : size.height());
    }
    form->setGeometry(QRect(position, size));
}
