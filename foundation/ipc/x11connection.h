#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

#include <functional>
#include <xcb/xcb.h>

// One connection to the X server: either Qt's own (the one that created the
// program's windows; needed wherever the server remembers the client, as for
// the save-set) or a private one, on which waits for replies and events never
// disturb Qt's event handling. Atoms are server-wide, so a name interned on
// one connection serves every other.
class X11Connection
{
public:
    // The connection Qt's windows live on; null on other platforms.
    static X11Connection *qt();
    // A private connection to $DISPLAY, opened on first use; null without one.
    static X11Connection *privateConnection();

    ~X11Connection();
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;

    xcb_connection_t *handle() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char *name);
    // The value of a property, empty when it is missing or longer than
    // maxBytes (then it is not removed either).
    QByteArray property(xcb_window_t window, xcb_atom_t property,
                        xcb_atom_t type = XCB_ATOM_ANY, bool remove = false,
                        quint32 maxBytes = 16 * 1024 * 1024);
    QList<quint32> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    bool hasProperty(xcb_window_t window, xcb_atom_t property);
    bool windowExists(xcb_window_t window);
    // _NET_WM_PID, 0 when the window does not carry it.
    quint32 processId(xcb_window_t window);
    // The atoms listed in WM_PROTOCOLS.
    bool supportsProtocol(xcb_window_t window, xcb_atom_t protocol);

    // Sends a 32-bit client message; false when the target does not exist.
    bool sendClientMessage(xcb_window_t target, xcb_window_t eventWindow, xcb_atom_t type,
                           const quint32 (&data)[5], quint32 eventMask = 0);
    // Sets the events this connection selects on a window; false when the
    // window is gone.
    bool selectEvents(xcb_window_t window, quint32 eventMask);

    void flush();
    // Discards queued events left from earlier exchanges.
    void drain();
    // Waits for an event that satisfies accept; false at the deadline or when
    // the connection broke. Events not accepted are discarded.
    bool waitForEvent(const QDeadlineTimer &deadline,
                      const std::function<bool(const xcb_generic_event_t *)> &accept);

private:
    X11Connection(xcb_connection_t *connection, int screen, bool owned);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    bool m_owned = false;
};

inline quint8 x11EventType(const xcb_generic_event_t *event)
{
    return event->response_type & 0x7f;
}
