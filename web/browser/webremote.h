#pragma once

#include <QObject>
#include <QPointer>

class MessageReceiver;
class TWebForm;
struct WindowMessage;

// Lets the launcher steer the web page of this program through its window:
// the copy-data texts of WebCommand (an address, the link list, the
// homepage).
class WebRemote : public QObject
{
    Q_OBJECT

public:
    // form is a top-level window; it gets a native window of its own.
    explicit WebRemote(TWebForm *form);

private:
    void handle(const WindowMessage &message, const QString &text);

    QPointer<TWebForm> m_form;
    MessageReceiver *m_receiver;
};
