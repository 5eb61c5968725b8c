#pragma once

#include <QString>
#include <QStringList>

// The addresses a web page has visited, in order, and the position of the one
// shown. Lookups ignore letter case. The index is -1 only before the first
// visit; afterwards it always points into the list.
class WebHistory
{
public:
    const QStringList &historyList() const { return m_historyList; }
    int historyIndex() const { return m_historyIndex; }

    // Files an address that is about to be loaded: a known address only moves
    // the index; a new one, after the user went back, first drops the entries
    // from the current one on, then is appended.
    void visit(const QString &address);

    bool canGoBack() const;
    bool canGoForward() const;
    // Empty when the direction is not available.
    QString backAddress() const;
    QString forwardAddress() const;

private:
    QStringList m_historyList;
    int m_historyIndex = -1;
};
