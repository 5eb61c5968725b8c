// A small Qt program for the tests to find, dock, probe and message: it
// reports what happens to it on stdout, one line per event.
#include "foundation/ipc/messagereceiver.h"
#include "foundation/ipc/windowdock.h"
#include "foundation/ipc/windowfinder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCloseEvent>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <cstdio>

namespace {

void report(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class PeerWindow : public QWidget
{
public:
    enum class OnClose { Quit, Hide, Refuse, Delay };
    OnClose onClose = OnClose::Quit;
    int closeDelayMs = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        report("close");
        if (onClose == OnClose::Quit)
            return QWidget::closeEvent(event);
        event->ignore();
        if (onClose == OnClose::Hide)
            hide();
        if (onClose == OnClose::Delay)
            // Not quit(): it would ask this window to close again.
            QTimer::singleShot(closeDelayMs, qApp, [] { QCoreApplication::exit(0); });
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            const QRect frame = geometry();
            report("geometry " + QByteArray::number(frame.x()) + ' ' + QByteArray::number(frame.y())
                   + ' ' + QByteArray::number(frame.width()) + ' '
                   + QByteArray::number(frame.height()));
        } else if (event->type() == QEvent::KeyPress) {
            report("key");
        }
        return QWidget::event(event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The class part of WM_CLASS comes from the application name, which must
    // be set before the first window exists.
    QByteArray className = "TIpcPeer";
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--class") == 0)
            className = argv[i + 1];
    }
    QApplication::setApplicationName(QString::fromUtf8(className));
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addOption({QStringLiteral("class"), QString(), QStringLiteral("class")});
    parser.addOption({QStringLiteral("title"), QString(), QStringLiteral("title")});
    parser.addOption({QStringLiteral("no-window"), QString()});
    parser.addOption({QStringLiteral("dock"), QString(), QStringLiteral("title")});
    parser.addOption({QStringLiteral("hide-on-close"), QString()});
    parser.addOption({QStringLiteral("refuse-close"), QString()});
    parser.addOption({QStringLiteral("close-delay"), QString(), QStringLiteral("ms")});
    parser.process(app);

    if (parser.isSet(QStringLiteral("no-window"))) {
        report("ready 0");
        return app.exec();
    }

    PeerWindow window;
    window.setWindowTitle(parser.value(QStringLiteral("title")));
    window.resize(320, 200);
    if (parser.isSet(QStringLiteral("hide-on-close")))
        window.onClose = PeerWindow::OnClose::Hide;
    if (parser.isSet(QStringLiteral("refuse-close")))
        window.onClose = PeerWindow::OnClose::Refuse;
    if (parser.isSet(QStringLiteral("close-delay"))) {
        window.onClose = PeerWindow::OnClose::Delay;
        window.closeDelayMs = parser.value(QStringLiteral("close-delay")).toInt();
    }
    MessageReceiver receiver(&window);
    QObject::connect(&receiver, &MessageReceiver::messageReceived,
                     [](const WindowMessage &message, const QString &text) {
                         const qint64 byteCount = message.message == WindowMessage::CopyData
                                 && message.data.size() >= 8
                             ? qint64(qFromLittleEndian<quint32>(message.data.constData() + 4))
                             : qint64(-1);
                         report("message " + QByteArray::number(message.message) + ' '
                                + QByteArray::number(message.wParam) + ' '
                                + QByteArray::number(message.lParam) + ' '
                                + QByteArray::number(byteCount) + ' '
                                + text.toUtf8().toPercentEncoding());
                     });
    window.show();
    report("ready " + QByteArray::number(window.winId()));

    // As a host: docks another program's window into itself.
    WindowDock dock(&window);
    if (parser.isSet(QStringLiteral("dock"))) {
        const WId guest =
            waitForTopLevelWindow(WindowSpec(QString(), parser.value(QStringLiteral("dock"))), 30);
        report("docked " + QByteArray::number(dock.dock(guest) ? guest : 0));
    }
    return app.exec();
}
