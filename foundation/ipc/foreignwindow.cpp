#include "foundation/ipc/foreignwindow.h"

#include "foundation/ipc/x11connection.h"

#include <cstdlib>

namespace {

X11Connection *connection()
{
    return X11Connection::privateConnection();
}

xcb_get_geometry_reply_t *geometry(X11Connection &x, WId window)
{
    return xcb_get_geometry_reply(x.handle(), xcb_get_geometry(x.handle(), xcb_window_t(window)),
                                  nullptr);
}

} // namespace

bool windowExists(WId window)
{
    X11Connection *x = connection();
    return x && x->windowExists(xcb_window_t(window));
}

quint32 windowProcessId(WId window)
{
    X11Connection *x = connection();
    return x && window ? x->processId(xcb_window_t(window)) : 0;
}

WId windowParent(WId window)
{
    X11Connection *x = connection();
    if (!x || !window)
        return 0;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(
        x->handle(), xcb_query_tree(x->handle(), xcb_window_t(window)), nullptr);
    const WId parent = tree ? tree->parent : 0;
    std::free(tree);
    return parent;
}

QPoint windowPosition(WId window)
{
    X11Connection *x = connection();
    xcb_get_geometry_reply_t *reply = x && window ? geometry(*x, window) : nullptr;
    const QPoint position = reply ? QPoint(reply->x, reply->y) : QPoint();
    std::free(reply);
    return position;
}

QSize windowSize(WId window)
{
    X11Connection *x = connection();
    xcb_get_geometry_reply_t *reply = x && window ? geometry(*x, window) : nullptr;
    const QSize size = reply ? QSize(reply->width, reply->height) : QSize();
    std::free(reply);
    return size;
}

QPoint windowRootPosition(WId window)
{
    X11Connection *x = connection();
    if (!x || !window)
        return QPoint();
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        x->handle(), xcb_translate_coordinates(x->handle(), xcb_window_t(window), x->root(), 0, 0),
        nullptr);
    const QPoint position = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return position;
}

bool isWindowMapped(WId window)
{
    X11Connection *x = connection();
    if (!x || !window)
        return false;
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        x->handle(), xcb_get_window_attributes(x->handle(), xcb_window_t(window)), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

bool closeWindow(WId window, int timeoutMs)
{
    X11Connection *x = connection();
    const xcb_window_t id = xcb_window_t(window);
    if (!x || !x->windowExists(id))
        return true;
    x->drain();
    if (!x->selectEvents(id, XCB_EVENT_MASK_STRUCTURE_NOTIFY))
        return true;
    const xcb_atom_t deleteWindow = x->atom("WM_DELETE_WINDOW");
    if (x->supportsProtocol(id, deleteWindow)) {
        const quint32 data[5] = {deleteWindow, XCB_CURRENT_TIME, 0, 0, 0};
        x->sendClientMessage(id, id, x->atom("WM_PROTOCOLS"), data);
    } else {
        xcb_kill_client(x->handle(), id);
    }
    const bool gone = x->waitForEvent(QDeadlineTimer(timeoutMs), [id](const xcb_generic_event_t *event) {
        const quint8 type = x11EventType(event);
        if (type == XCB_DESTROY_NOTIFY)
            return reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == id;
        if (type == XCB_UNMAP_NOTIFY)
            return reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == id;
        return false;
    });
    x->selectEvents(id, 0);
    x->drain();
    return gone || !x->windowExists(id);
}

void notifyWindowPosition(WId window)
{
    X11Connection *x = connection();
    if (!x || !window)
        return;
    xcb_get_geometry_reply_t *reply = geometry(*x, window);
    if (!reply)
        return;
    const QPoint root = windowRootPosition(window);
    xcb_configure_notify_event_t event = {};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = xcb_window_t(window);
    event.window = xcb_window_t(window);
    event.above_sibling = XCB_NONE;
    event.x = qint16(root.x());
    event.y = qint16(root.y());
    event.width = reply->width;
    event.height = reply->height;
    event.border_width = 0;
    event.override_redirect = false;
    std::free(reply);
    xcb_send_event(x->handle(), false, xcb_window_t(window), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    x->flush();
}

void focusWindow(WId window)
{
    X11Connection *x = connection();
    if (!x || !window)
        return;
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        x->handle(), xcb_get_window_attributes(x->handle(), xcb_window_t(window)), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    if (!viewable)
        return;
    xcb_set_input_focus(x->handle(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(window),
                        XCB_CURRENT_TIME);
    x->flush();
}

bool isWindowManaged(WId window)
{
    X11Connection *x = connection();
    if (!x || !window)
        return false;
    const xcb_atom_t wmState = x->atom("WM_STATE");
    const QList<quint32> state = x->property32(xcb_window_t(window), wmState, wmState);
    constexpr quint32 withdrawnState = 0;
    return !state.isEmpty() && state.first() != withdrawnState;
}

void withdrawWindow(WId window, int timeoutMs)
{
    X11Connection *x = connection();
    if (!x || !isWindowManaged(window))
        return;
    const xcb_window_t id = xcb_window_t(window);
    x->drain();
    x->selectEvents(id, XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_unmap_window(x->handle(), id);
    xcb_unmap_notify_event_t event = {};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = x->root();
    event.window = id;
    event.from_configure = false;
    xcb_send_event(x->handle(), false, x->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    const xcb_atom_t wmState = x->atom("WM_STATE");
    const QDeadlineTimer deadline(timeoutMs);
    while (isWindowManaged(window) && !deadline.hasExpired()) {
        x->waitForEvent(deadline, [wmState](const xcb_generic_event_t *event) {
            return x11EventType(event) == XCB_PROPERTY_NOTIFY
                && reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == wmState;
        });
    }
    x->selectEvents(id, 0);
    x->drain();
}
