#include "foundation/ipc/windowdock.h"

#include "foundation/ipc/foreignwindow.h"
#include "foundation/ipc/x11connection.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdlib>

namespace {

// WM_NORMAL_HINTS: flags, then x, y, width, height (obsolete fields that
// window managers still read with the user-given flags), then the rest.
void setUserPlacement(X11Connection &x, xcb_window_t window, const QPoint &position,
                      const QSize &size)
{
    constexpr quint32 userPosition = 1;
    constexpr quint32 userSize = 2;
    constexpr int hintFields = 18;
    QList<quint32> hints = x.property32(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    hints.resize(hintFields, 0);
    hints[0] |= userPosition | userSize;
    hints[1] = quint32(position.x());
    hints[2] = quint32(position.y());
    hints[3] = quint32(size.width());
    hints[4] = quint32(size.height());
    xcb_change_property(x.handle(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, hintFields, hints.constData());
}

} // namespace

WindowDock::WindowDock(QWidget *panel)
    : QObject(panel), m_panel(panel)
{
    // Only the panel gets a native window: when its form is docked into
    // another window, Qt moves native windows that were asked for over to the
    // new parent but destroys those it made for ancestors, and with them
    // every window inside.
    panel->setAttribute(Qt::WA_DontCreateNativeAncestors);
    panel->setAttribute(Qt::WA_NativeWindow);
    panel->setFocusPolicy(Qt::StrongFocus);
    // Moves come in bursts while layouts settle; the client hears of the
    // position they end in.
    m_positionTimer.setSingleShot(true);
    m_positionTimer.setInterval(0);
    connect(&m_positionTimer, &QTimer::timeout, this, &WindowDock::notifyPosition);
    watchAncestors();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDock *WindowDock::of(QWidget *panel)
{
    WindowDock *dock = panel->findChild<WindowDock *>(QString(), Qt::FindDirectChildrenOnly);
    return dock ? dock : new WindowDock(panel);
}

// Any move of the panel or of one of its ancestors moves the window on the
// screen.
void WindowDock::watchAncestors()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget *widget = m_panel; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
    }
}

WindowDock::~WindowDock()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    release();
}

QSize WindowDock::panelSize() const
{
    const QSize size = m_panel->size() * m_panel->devicePixelRatio();
    return size.expandedTo(QSize(1, 1));
}

void WindowDock::reparent(WId parent, const QPoint &position, const QSize &size, bool map)
{
    X11Connection *x = X11Connection::privateConnection();
    const xcb_window_t id = xcb_window_t(m_window);
    xcb_reparent_window(x->handle(), id, xcb_window_t(parent), qint16(position.x()),
                        qint16(position.y()));
    const quint32 values[] = {quint32(position.x()), quint32(position.y()),
                              quint32(size.width()), quint32(size.height()), 0};
    xcb_configure_window(x->handle(), id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH,
                         values);
    if (parent == x->root())
        setUserPlacement(*x, id, position, size);
    if (map)
        xcb_map_window(x->handle(), id);
    x->flush();
    notifyWindowPosition(m_window);
}

bool WindowDock::dock(WId window)
{
    X11Connection *qt = X11Connection::qt();
    if (!qt || !m_panel || !windowExists(window))
        return false;
    if (m_window && m_window != window)
        release();
    const WId panelId = m_panel->winId();
    withdrawWindow(window);
    // The save-set belongs to the connection that owns the panel; the checked
    // request also makes sure the panel exists on the server before the
    // private connection refers to it.
    const quint32 events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(qt->handle(), xcb_window_t(window), XCB_CW_EVENT_MASK, &events);
    xcb_generic_error_t *error = xcb_request_check(
        qt->handle(), xcb_change_save_set_checked(qt->handle(), XCB_SET_MODE_INSERT,
                                                  xcb_window_t(window)));
    if (error) {
        std::free(error);
        return false;
    }
    m_window = window;
    m_state = State::Docked;
    reparent(panelId, QPoint(0, 0), panelSize());
    if (m_panel->hasFocus() && m_panel->isActiveWindow())
        focusWindow(m_window);
    return true;
}

bool WindowDock::redock()
{
    return m_state == State::Floating && dock(m_window);
}

void WindowDock::floatOut(const QPoint &position)
{
    if (m_state != State::Docked)
        return;
    X11Connection *x = X11Connection::privateConnection();
    m_state = State::Floating;
    reparent(x->root(), position, panelSize());
}

void WindowDock::fit()
{
    if (m_state != State::Docked || !m_window)
        return;
    X11Connection *x = X11Connection::privateConnection();
    const QSize size = panelSize();
    const quint32 values[] = {0, 0, quint32(size.width()), quint32(size.height())};
    xcb_configure_window(x->handle(), xcb_window_t(m_window),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    x->flush();
    notifyWindowPosition(m_window);
}

bool WindowDock::closeWindow(int timeoutMs)
{
    if (!m_window)
        return true;
    if (::closeWindow(m_window, timeoutMs)) {
        // A program that only hid its window may show it again later, as a
        // top-level window of its own.
        if (windowExists(m_window) && m_state == State::Docked)
            release();
        forget();
    }
    return m_window == 0;
}

void WindowDock::notifyPosition()
{
    if (m_state != State::Docked)
        return;
    // The private connection must see the geometry Qt has asked for.
    if (X11Connection *qt = X11Connection::qt())
        std::free(xcb_get_input_focus_reply(qt->handle(), xcb_get_input_focus(qt->handle()), nullptr));
    notifyWindowPosition(m_window);
}

void WindowDock::release()
{
    if (!m_window)
        return;
    if (m_state == State::Docked && windowExists(m_window)) {
        X11Connection *x = X11Connection::privateConnection();
        const QPoint position = windowRootPosition(m_window);
        const QSize size = windowSize(m_window);
        // A window its program hid stays hidden.
        reparent(x->root(), position, size, isWindowMapped(m_window));
    }
    if (X11Connection *qt = X11Connection::qt()) {
        xcb_change_save_set(qt->handle(), XCB_SET_MODE_DELETE, xcb_window_t(m_window));
        qt->flush();
    }
    forget();
}

void WindowDock::forget()
{
    m_window = 0;
    m_state = State::Empty;
}

bool WindowDock::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_window)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if (x11EventType(event) == XCB_DESTROY_NOTIFY
        && reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window
            == xcb_window_t(m_window)) {
        forget();
        emit windowDestroyed();
    }
    return false;
}

void WindowDock::handOverFocus()
{
    const auto give = [this] {
        if (m_panel && m_state == State::Docked && m_panel->hasFocus() && m_panel->isActiveWindow())
            focusWindow(m_window);
    };
    give();
    // Qt may set the focus to its own window once more while it finishes
    // activating the top-level window; the docked window takes it back.
    QTimer::singleShot(100, this, give);
}

bool WindowDock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_panel)
            fit();
        break;
    case QEvent::ParentChange:
        watchAncestors();
        m_positionTimer.start();
        break;
    case QEvent::Move:
    case QEvent::Show:
        m_positionTimer.start();
        break;
    case QEvent::FocusIn:
        if (watched == m_panel)
            handOverFocus();
        break;
    case QEvent::WindowActivate:
        if (watched == m_panel->window())
            handOverFocus();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
