#include "web/rules/webhistory.h"

#include "web/rules/addressbox.h"

void WebHistory::visit(const QString &address)
{
    const int known = indexOfAddress(m_historyList, address);
    if (known >= 0) {
        m_historyIndex = known;
        return;
    }
    if (m_historyIndex >= 0 && m_historyIndex < m_historyList.size() - 1)
        m_historyList.resize(m_historyIndex);
    m_historyList.append(address);
    m_historyIndex = m_historyList.size() - 1;
}

bool WebHistory::canGoBack() const
{
    return !m_historyList.isEmpty() && m_historyIndex > 0;
}

bool WebHistory::canGoForward() const
{
    return !m_historyList.isEmpty() && m_historyIndex < m_historyList.size() - 1;
}

QString WebHistory::backAddress() const
{
    return canGoBack() ? m_historyList.at(m_historyIndex - 1) : QString();
}

QString WebHistory::forwardAddress() const
{
    return canGoForward() ? m_historyList.at(m_historyIndex + 1) : QString();
}
