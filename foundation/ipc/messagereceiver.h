#pragma once

#include "foundation/ipc/windowmessage.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Lets a top-level widget receive window messages from other processes (and
// direct calls from its own): each message is turned into its text with
// ReceiveMessageText, answered at once with the result, and reported by
// messageReceived from the event loop, so a slot may show a dialog without
// keeping the sender waiting.
class MessageReceiver : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Gives `window` a native window and marks it as a receiver.
    explicit MessageReceiver(QWidget *window, QObject *parent = nullptr);
    ~MessageReceiver() override;

    WId windowId() const { return m_windowId; }

    // Only these message numbers are handled; any other is answered 0 and
    // not reported, as by a window without a handler for it. Empty: all known.
    void setHandled(const QList<quint32> &messages) { m_handled = messages; }

    // Handles a message addressed to this receiver; returns its result.
    qint32 handle(WindowMessage &message);

    // The receiver of a window of this process, null when it has none.
    static MessageReceiver *forWindow(WId window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void messageReceived(const WindowMessage &message, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void detach();

    QPointer<QWidget> m_window;
    WId m_windowId = 0;
    QList<quint32> m_handled;
};
