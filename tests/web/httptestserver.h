#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A tiny HTTP server on 127.0.0.1 for web page tests. Every path answers
// with a page whose title is the path; "/slow" holds back an image so that
// the page reports progress before it finishes.
class HttpTestServer : public QObject
{
    Q_OBJECT

public:
    HttpTestServer();

    bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:port" + path.
    QString url(const QString &path) const;
    int requests() const { return m_requests; }
    // The paths asked for, in order.
    const QStringList &paths() const { return m_paths; }

private:
    void answer(QTcpSocket *socket);

    QTcpServer m_server;
    int m_requests = 0;
    QStringList m_paths;
};
