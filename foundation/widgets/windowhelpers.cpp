#include "foundation/widgets/windowhelpers.h"

#include "foundation/history.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

QWidget *keyTarget(QWidget *window)
{
    if (window && window->isWindow() && window->focusWidget())
        return window->focusWidget();
    return window;
}

Qt::Key keyOf(QChar c)
{
    switch (c.unicode()) {
    case '\r':
    case '\n':
        return Qt::Key_Return;
    case '\t':
        return Qt::Key_Tab;
    case '\b':
        return Qt::Key_Backspace;
    case 0x1B:
        return Qt::Key_Escape;
    default:
        break;
    }
    const char16_t upper = c.toUpper().unicode();
    // Qt's key codes for printable Latin-1 characters are their upper-case codes.
    return upper >= 0x20 && upper <= 0xFF ? Qt::Key(upper) : Qt::Key_unknown;
}

QObject *findDepthFirst(QObject *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QObject *child : root->children()) {
        if (QObject *found = findDepthFirst(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

void SendChars(QWidget *window, const QString &text)
{
    QPointer<QWidget> target = keyTarget(window);
    for (const QChar c : text) {
        if (!target)
            return;
        const Qt::Key key = keyOf(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        if (!target)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void SendTab(QWidget *window)
{
    if (QWidget *target = keyTarget(window))
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

QObject *FindComponentByName(QObject *root, const QString &name)
{
    if (root)
        return findDepthFirst(root, name);
    if (QCoreApplication::instance()) {
        if (QObject *found = findDepthFirst(QCoreApplication::instance(), name))
            return found;
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (QObject *found = findDepthFirst(window, name))
            return found;
    }
    return nullptr;
}

void AddToHistory(QComboBox *box, const QString &file, int pos, int max)
{
    const QString text = box->currentText();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    const QStringList before = items;
    AddToHistory(text, items, file, pos, max);
    if (items == before)
        return;
    box->clear();
    box->addItems(items);
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(box->findText(text));
}
