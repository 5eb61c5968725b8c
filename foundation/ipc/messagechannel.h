#pragma once

#include "foundation/ipc/windowmessage.h"

#include <qwindowdefs.h>

#include <xcb/xcb.h>

class X11Connection;

// The synchronous window-message channel on X11. The sender writes a text's
// bytes, behind the message's serial, as a property on a window of its own (so two senders never overwrite
// each other), sends the target a client message
//     message number, wParam, lParam, serial, sender window
// in which the slot that carries an address or atom on Windows (lParam for
// copy-data, wParam for the text messages) holds the property's atom, and
// waits on its private connection for the reply with the same serial, the
// target's destruction or the time-out. The receiver reads and deletes the
// property and replies with its result; a message whose text is no longer
// there was given up by its sender and is dropped. Windows that take part carry the
// receiver mark, so a send to any other window returns 0 at once.
class MessageChannel
{
public:
    static constexpr int DefaultTimeoutMs = 5000;
    // Longer texts are not sent, nor read from a sender's window.
    static constexpr quint32 MaxTextBytes = 4 * 1024 * 1024;

    // Delivers to a receiver of this process directly, to other processes
    // over X11; the receiver's result, 0 when nobody answered.
    static qint32 deliver(WId target, WindowMessage &message, int timeoutMs = DefaultTimeoutMs);

    // Receiving side. The atoms are valid on every connection to the server.
    static xcb_atom_t messageAtom(X11Connection &x);
    static xcb_atom_t receiverMarkAtom(X11Connection &x);
    // Turns a channel client message into the message it carries, reading
    // and deleting the sender's property; false for any other client message.
    static bool decode(X11Connection &x, const xcb_client_message_event_t &event,
                       WindowMessage &message);
    static void reply(X11Connection &x, const xcb_client_message_event_t &event, qint32 result);
};

inline qint32 deliverWindowMessage(WId target, WindowMessage &message)
{
    return MessageChannel::deliver(target, message);
}
