#include "foundation/ipc/messagechannel.h"

#include "foundation/ipc/messagereceiver.h"
#include "foundation/ipc/x11connection.h"

#include <QtEndian>

namespace {

constexpr const char *messageAtomName = "_VELMORA_MESSAGE";
constexpr const char *replyAtomName = "_VELMORA_MESSAGE_REPLY";
constexpr const char *payloadAtomName = "_VELMORA_MESSAGE_DATA";
constexpr const char *receiverAtomName = "_VELMORA_MESSAGE_RECEIVER";

enum Slot { MessageSlot, WParamSlot, LParamSlot, SerialSlot, SenderSlot };

int addressSlot(quint32 message)
{
    return message == WindowMessage::CopyData ? LParamSlot : WParamSlot;
}

// An unmapped input-only window that carries the payload and receives the
// replies; the private connection created it, so replies sent with an empty
// event mask reach that connection.
xcb_window_t senderWindow(X11Connection &x)
{
    static xcb_connection_t *owner = nullptr;
    static xcb_window_t window = XCB_NONE;
    if (owner != x.handle()) {
        window = xcb_generate_id(x.handle());
        xcb_create_window(x.handle(), 0, window, x.root(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        owner = x.handle();
    }
    return window;
}

quint32 nextSerial()
{
    static quint32 serial = 0;
    return ++serial;
}

} // namespace

xcb_atom_t MessageChannel::messageAtom(X11Connection &x)
{
    return x.atom(messageAtomName);
}

xcb_atom_t MessageChannel::receiverMarkAtom(X11Connection &x)
{
    return x.atom(receiverAtomName);
}

qint32 MessageChannel::deliver(WId target, WindowMessage &message, int timeoutMs)
{
    if (!target || !WindowMessage::isKnown(message.message))
        return 0;
    if (quint32(message.data.size()) > MaxTextBytes)
        return 0;
    if (MessageReceiver *receiver = MessageReceiver::forWindow(target))
        return receiver->handle(message);

    X11Connection *x = X11Connection::privateConnection();
    const xcb_window_t window = xcb_window_t(target);
    if (!x || !x->hasProperty(window, receiverMarkAtom(*x)))
        return 0;
    x->drain();
    if (!x->selectEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY))
        return 0;

    const xcb_window_t sender = senderWindow(*x);
    const xcb_atom_t payload = x->atom(payloadAtomName);
    quint32 data[5] = {message.message, quint32(message.wParam), quint32(message.lParam),
                       nextSerial(), sender};
    if (WindowMessage::carriesText(message.message)) {
        QByteArray tagged(4, '\0');
        qToLittleEndian<quint32>(data[SerialSlot], tagged.data());
        tagged += message.data;
        xcb_change_property(x->handle(), XCB_PROP_MODE_REPLACE, sender, payload, payload, 8,
                            quint32(tagged.size()), tagged.constData());
        data[addressSlot(message.message)] = payload;
    }

    qint32 result = 0;
    const xcb_atom_t replyAtom = x->atom(replyAtomName);
    if (x->sendClientMessage(window, window, messageAtom(*x), data)) {
        x->waitForEvent(QDeadlineTimer(timeoutMs), [&](const xcb_generic_event_t *event) {
            const quint8 type = x11EventType(event);
            if (type == XCB_DESTROY_NOTIFY)
                return reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == window;
            if (type != XCB_CLIENT_MESSAGE)
                return false;
            const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (reply->type != replyAtom || reply->data.data32[0] != data[SerialSlot])
                return false;
            result = qint32(reply->data.data32[1]);
            return true;
        });
    }
    xcb_delete_property(x->handle(), sender, payload);
    x->selectEvents(window, 0);
    x->drain();
    return result;
}

bool MessageChannel::decode(X11Connection &x, const xcb_client_message_event_t &event,
                            WindowMessage &message)
{
    if (event.type != messageAtom(x) || event.format != 32)
        return false;
    message = WindowMessage();
    message.message = event.data.data32[MessageSlot];
    message.wParam = qint32(event.data.data32[WParamSlot]);
    message.lParam = qint32(event.data.data32[LParamSlot]);
    if (WindowMessage::carriesText(message.message)) {
        const int slot = addressSlot(message.message);
        const xcb_atom_t property = event.data.data32[slot];
        const xcb_window_t sender = event.data.data32[SenderSlot];
        // The property is tagged with the serial: after a time-out the sender
        // may already have put the next message's text there.
        const QByteArray tagged = x.property(sender, property, property, false, MaxTextBytes + 4);
        if (tagged.size() >= 4
            && qFromLittleEndian<quint32>(tagged.constData()) == event.data.data32[SerialSlot]) {
            xcb_delete_property(x.handle(), sender, property);
            message.data = tagged.mid(4);
        }
        if (slot == WParamSlot)
            message.wParam = 0;
        else
            message.lParam = 0;
    }
    return true;
}

void MessageChannel::reply(X11Connection &x, const xcb_client_message_event_t &event,
                           qint32 result)
{
    const xcb_window_t sender = event.data.data32[SenderSlot];
    const quint32 data[5] = {event.data.data32[SerialSlot], quint32(result), 0, 0, 0};
    x.sendClientMessage(sender, sender, x.atom(replyAtomName), data);
    x.flush();
}
