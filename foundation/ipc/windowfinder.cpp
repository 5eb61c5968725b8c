#include "foundation/ipc/windowfinder.h"

#include "foundation/ipc/x11connection.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace {

QList<xcb_window_t> children(X11Connection &x, xcb_window_t window)
{
    QList<xcb_window_t> result;
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(x.handle(), xcb_query_tree(x.handle(), window), nullptr);
    if (!tree)
        return result;
    const xcb_window_t *ids = xcb_query_tree_children(tree);
    result.reserve(xcb_query_tree_children_length(tree));
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        result.append(ids[i]);
    std::free(tree);
    return result;
}

// Under a window manager a root child is a frame and the client is the
// descendant that carries WM_STATE; without one the root child is the client.
xcb_window_t clientOf(X11Connection &x, xcb_window_t topLevel)
{
    const xcb_atom_t wmState = x.atom("WM_STATE");
    QList<xcb_window_t> level{topLevel};
    for (int depth = 0; depth < 4 && !level.isEmpty(); ++depth) {
        QList<xcb_window_t> next;
        for (xcb_window_t window : std::as_const(level)) {
            if (x.hasProperty(window, wmState))
                return window;
            next += children(x, window);
        }
        level = next;
    }
    return topLevel;
}

// A window minimised or on another desktop is hidden, frame and all, yet its
// program still shows it: the manager keeps it in normal or iconic state.
bool isKeptByManager(X11Connection &x, xcb_window_t client)
{
    const xcb_atom_t wmState = x.atom("WM_STATE");
    const QList<quint32> state = x.property32(client, wmState, wmState);
    constexpr quint32 withdrawnState = 0;
    return !state.isEmpty() && state.first() != withdrawnState;
}

QString windowTitle(X11Connection &x, xcb_window_t window)
{
    const QByteArray netName = x.property(window, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"));
    if (!netName.isEmpty())
        return QString::fromUtf8(netName);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        x.handle(),
        xcb_get_property(x.handle(), false, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 4096),
        nullptr);
    QString title;
    if (reply && reply->type != XCB_NONE) {
        const QByteArray raw(static_cast<const char *>(xcb_get_property_value(reply)),
                             xcb_get_property_value_length(reply));
        title = reply->type == x.atom("UTF8_STRING") ? QString::fromUtf8(raw)
                                                     : QString::fromLatin1(raw);
    }
    std::free(reply);
    return title;
}

// WM_CLASS holds two NUL-terminated strings: instance, then class.
QString windowClass(X11Connection &x, xcb_window_t window)
{
    const QByteArray raw = x.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    const QList<QByteArray> parts = raw.split('\0');
    return parts.size() >= 2 ? QString::fromLatin1(parts.at(1)) : QString();
}

} // namespace

QList<TopLevelWindow> topLevelWindows()
{
    QList<TopLevelWindow> result;
    X11Connection *x = X11Connection::privateConnection();
    if (!x)
        return result;
    const QList<xcb_window_t> rootChildren = children(*x, x->root());
    QList<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(rootChildren.size());
    for (xcb_window_t window : rootChildren)
        cookies.append(xcb_get_window_attributes(x->handle(), window));
    const quint32 ownPid = quint32(QCoreApplication::applicationPid());
    for (qsizetype i = 0; i < rootChildren.size(); ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(x->handle(), cookies.at(i), nullptr);
        const bool output = attributes && attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!output)
            continue;
        const xcb_window_t client = clientOf(*x, rootChildren.at(i));
        if (!viewable && !isKeptByManager(*x, client))
            continue;
        TopLevelWindow window;
        window.id = client;
        window.processId = x->processId(client);
        if (window.processId == ownPid)
            continue;
        window.className = windowClass(*x, client);
        window.title = windowTitle(*x, client);
        result.append(window);
    }
    return result;
}

WId findTopLevelWindow(const WindowSpec &spec)
{
    const QList<TopLevelWindow> windows = topLevelWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (spec.matches(it->className, it->title))
            return it->id;
    }
    return 0;
}

void waitProcessingEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

WId waitForTopLevelWindow(const WindowSpec &spec, int polls, int intervalMs)
{
    WId found = findTopLevelWindow(spec);
    for (int poll = 0; poll < polls && !found; ++poll) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        waitProcessingEvents(intervalMs);
        found = findTopLevelWindow(spec);
    }
    return found;
}
