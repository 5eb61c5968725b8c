#include "foundation/ipc/x11connection.h"

#include <QGuiApplication>
#include <QHash>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

namespace {

int defaultScreen()
{
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0)
        std::free(host);
    return screen;
}

QHash<QByteArray, xcb_atom_t> &atomCache()
{
    static QHash<QByteArray, xcb_atom_t> cache;
    return cache;
}

} // namespace

X11Connection::X11Connection(xcb_connection_t *connection, int screen, bool owned)
    : m_connection(connection), m_owned(owned)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
        if (i == screen || m_root == XCB_NONE)
            m_root = it.data->root;
        if (i == screen)
            break;
    }
}

X11Connection::~X11Connection()
{
    if (m_owned)
        xcb_disconnect(m_connection);
}

X11Connection *X11Connection::qt()
{
    static std::unique_ptr<X11Connection> wrapper;
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *handle = app ? app->connection() : nullptr;
    if (!handle)
        return nullptr;
    if (!wrapper || wrapper->m_connection != handle)
        wrapper.reset(new X11Connection(handle, defaultScreen(), false));
    return wrapper.get();
}

X11Connection *X11Connection::privateConnection()
{
    static std::unique_ptr<X11Connection> connection;
    if (connection && xcb_connection_has_error(connection->m_connection))
        connection.reset();
    if (!connection) {
        int screen = 0;
        xcb_connection_t *handle = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(handle)) {
            xcb_disconnect(handle);
            return nullptr;
        }
        connection.reset(new X11Connection(handle, screen, true));
    }
    return connection.get();
}

xcb_atom_t X11Connection::atom(const char *name)
{
    const QByteArray key(name);
    auto found = atomCache().constFind(key);
    if (found != atomCache().constEnd())
        return *found;
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, false, key.size(), key.constData()), nullptr);
    xcb_atom_t result = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    if (result != XCB_NONE)
        atomCache().insert(key, result);
    return result;
}

QByteArray X11Connection::property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                   bool remove, quint32 maxBytes)
{
    // The length is counted in 32-bit units; the server deletes only a
    // property that was read to its end.
    const quint32 maxLength = (maxBytes + 3) / 4;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, remove, window, property, type, 0, maxLength),
        nullptr);
    QByteArray result;
    if (reply && reply->type != XCB_NONE && reply->bytes_after == 0
        && quint32(xcb_get_property_value_length(reply)) <= maxBytes) {
        const int bytes = xcb_get_property_value_length(reply);
        result = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), bytes);
    }
    std::free(reply);
    return result;
}

QList<quint32> X11Connection::property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const QByteArray raw = this->property(window, property, type);
    QList<quint32> values(raw.size() / 4);
    std::memcpy(values.data(), raw.constData(), values.size() * 4);
    return values;
}

bool X11Connection::hasProperty(xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, window, property, XCB_ATOM_ANY, 0, 0),
        nullptr);
    const bool present = reply && reply->type != XCB_NONE;
    std::free(reply);
    return present;
}

bool X11Connection::windowExists(xcb_window_t window)
{
    if (window == XCB_NONE)
        return false;
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    std::free(reply);
    return reply != nullptr;
}

quint32 X11Connection::processId(xcb_window_t window)
{
    const QList<quint32> pid = property32(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid.isEmpty() ? 0 : pid.first();
}

bool X11Connection::supportsProtocol(xcb_window_t window, xcb_atom_t protocol)
{
    return property32(window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM).contains(protocol);
}

bool X11Connection::sendClientMessage(xcb_window_t target, xcb_window_t eventWindow,
                                      xcb_atom_t type, const quint32 (&data)[5],
                                      quint32 eventMask)
{
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = eventWindow;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_send_event_checked(m_connection, false, target, eventMask,
                                             reinterpret_cast<const char *>(&event)));
    std::free(error);
    return error == nullptr;
}

bool X11Connection::selectEvents(xcb_window_t window, quint32 eventMask)
{
    xcb_generic_error_t *error = xcb_request_check(
        m_connection,
        xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &eventMask));
    std::free(error);
    return error == nullptr;
}

void X11Connection::flush()
{
    xcb_flush(m_connection);
}

void X11Connection::drain()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}

bool X11Connection::waitForEvent(const QDeadlineTimer &deadline,
                                 const std::function<bool(const xcb_generic_event_t *)> &accept)
{
    xcb_flush(m_connection);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const bool accepted = accept(event);
            std::free(event);
            if (accepted)
                return true;
        }
        if (xcb_connection_has_error(m_connection))
            return false;
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return false;
        pollfd descriptor = {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&descriptor, 1, remaining < 0 ? -1 : int(remaining));
    }
}
