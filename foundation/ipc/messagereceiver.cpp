#include "foundation/ipc/messagereceiver.h"

#include "foundation/ipc/messagechannel.h"
#include "foundation/ipc/sendmsg.h"
#include "foundation/ipc/x11connection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

namespace {

QHash<WId, MessageReceiver *> &receiverRegistry()
{
    static QHash<WId, MessageReceiver *> registry;
    return registry;
}

} // namespace

MessageReceiver::MessageReceiver(QWidget *window, QObject *parent)
    : QObject(parent), m_window(window)
{
    Q_ASSERT(window);
    attach();
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

MessageReceiver::~MessageReceiver()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    detach();
}

void MessageReceiver::attach()
{
    m_windowId = m_window->winId();
    receiverRegistry().insert(m_windowId, this);
    if (X11Connection *x = X11Connection::qt()) {
        const xcb_atom_t mark = MessageChannel::receiverMarkAtom(*x);
        const quint32 version = 1;
        xcb_change_property(x->handle(), XCB_PROP_MODE_REPLACE, xcb_window_t(m_windowId), mark,
                            XCB_ATOM_CARDINAL, 32, 1, &version);
        x->flush();
    }
}

void MessageReceiver::detach()
{
    if (!m_windowId)
        return;
    receiverRegistry().remove(m_windowId);
    if (X11Connection *x = X11Connection::qt()) {
        xcb_delete_property(x->handle(), xcb_window_t(m_windowId),
                            MessageChannel::receiverMarkAtom(*x));
        x->flush();
    }
    m_windowId = 0;
}

MessageReceiver *MessageReceiver::forWindow(WId window)
{
    return receiverRegistry().value(window);
}

qint32 MessageReceiver::handle(WindowMessage &message)
{
    if (!m_handled.isEmpty() && !m_handled.contains(message.message))
        return 0;
    const QString text = ReceiveMessageText(message);
    QMetaObject::invokeMethod(
        this, [this, message, text] { emit messageReceived(message, text); },
        Qt::QueuedConnection);
    return message.result;
}

bool MessageReceiver::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_windowId)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if (x11EventType(event) != XCB_CLIENT_MESSAGE)
        return false;
    const auto &clientMessage = *reinterpret_cast<const xcb_client_message_event_t *>(event);
    X11Connection *x = X11Connection::qt();
    if (!x || clientMessage.window != xcb_window_t(m_windowId))
        return false;
    WindowMessage windowMessage;
    if (!MessageChannel::decode(*x, clientMessage, windowMessage))
        return false;
    // A text whose property is gone was given up by its sender after the
    // time-out; nobody waits for the answer.
    if (WindowMessage::carriesText(windowMessage.message) && windowMessage.data.isEmpty())
        return true;
    MessageChannel::reply(*x, clientMessage, handle(windowMessage));
    return true;
}

bool MessageReceiver::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WinIdChange && m_window->internalWinId()) {
        detach();
        attach();
    }
    return QObject::eventFilter(watched, event);
}
