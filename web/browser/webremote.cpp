#include "web/browser/webremote.h"

#include "foundation/ipc/messagereceiver.h"
#include "foundation/ipc/windowmessage.h"
#include "foundation/widgets/guarded.h"
#include "web/browser/webform.h"
#include "web/rules/webcommands.h"


WebRemote::WebRemote(TWebForm *form)
    : QObject(form), m_form(form), m_receiver(new MessageReceiver(form, this))
{
    m_receiver->setHandled({WindowMessage::CopyData});
    connect(m_receiver, &MessageReceiver::messageReceived, this,
            Guarded<const WindowMessage &, const QString &>(
                [this](const WindowMessage &message, const QString &text) { handle(message, text); }));
}

void WebRemote::handle(const WindowMessage &message, const QString &text)
{
    if (!m_form)
        return;
    switch (message.wParam) {
    case WebCommand::Go:
        m_form->go(text, 1);
        break;
    case WebCommand::LinkList:
        m_form->AddLinkList(text.split(u'\n', Qt::SkipEmptyParts), true);
        break;
    case WebCommand::Home:
        m_form->HomePageRequest(text);
        break;
    default:
        break;
    }
}
