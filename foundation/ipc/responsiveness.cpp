#include "foundation/ipc/responsiveness.h"

#include "foundation/ipc/x11connection.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// A process that is stopped, traced, a zombie or gone cannot answer.
bool processRuns(quint32 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the parenthesised command name, which may hold blanks.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state != 'T' && state != 't' && state != 'Z' && state != 'X';
}

// The ping goes to the client; the answer is sent to the root, by Qt with
// the structure-notify mask, by most other toolkits with substructure-notify,
// and always with substructure-redirect, which only the window manager may
// select; so the private connection listens to both notify masks on the root.
bool answersPing(X11Connection &x, xcb_window_t window, int timeoutMs)
{
    const xcb_atom_t protocols = x.atom("WM_PROTOCOLS");
    const xcb_atom_t ping = x.atom("_NET_WM_PING");
    static quint32 stamp = 0;
    const quint32 token = ++stamp;
    x.drain();
    x.selectEvents(x.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    x.selectEvents(window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    const quint32 data[5] = {ping, token, window, 0, 0};
    bool answered = false;
    bool destroyed = false;
    if (x.sendClientMessage(window, window, protocols, data)) {
        answered = x.waitForEvent(QDeadlineTimer(timeoutMs), [&](const xcb_generic_event_t *event) {
            const quint8 type = x11EventType(event);
            if (type == XCB_DESTROY_NOTIFY) {
                const auto *destroy = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
                destroyed = destroy->window == window;
                return destroyed;
            }
            if (type != XCB_CLIENT_MESSAGE)
                return false;
            const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event);
            return reply->type == protocols && reply->data.data32[0] == ping
                && reply->data.data32[1] == token && reply->data.data32[2] == window;
        }) && !destroyed;
    }
    x.selectEvents(x.root(), 0);
    x.selectEvents(window, 0);
    x.drain();
    return answered;
}

} // namespace

ProbeResult probeWindow(WId window, int timeoutMs)
{
    X11Connection *x = X11Connection::privateConnection();
    const xcb_window_t id = xcb_window_t(window);
    if (!x || !x->windowExists(id))
        return {false, ProbeMethod::NoWindow};
    const quint32 pid = x->processId(id);
    // A ping to our own window could only be answered by the event loop that
    // is waiting for it.
    if (pid == quint32(QCoreApplication::applicationPid()))
        return {true, ProbeMethod::OwnProcess};
    if (x->supportsProtocol(id, x->atom("_NET_WM_PING")))
        return {answersPing(*x, id, timeoutMs), ProbeMethod::Ping};
    if (pid)
        return {processRuns(pid), ProbeMethod::ProcessState};
    return {true, ProbeMethod::Unknown};
}

bool IsWindowResponsive(WId window)
{
    return window && probeWindow(window).responsive;
}
