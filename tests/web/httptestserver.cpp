#include "httptestserver.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

HttpTestServer::HttpTestServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString HttpTestServer::url(const QString &path) const
{
    return u"http://127.0.0.1:" + QString::number(m_server.serverPort()) + path;
}

void HttpTestServer::answer(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    ++m_requests;
    const QByteArray path = request.split(' ').value(1);
    m_paths.append(QString::fromLatin1(path));

    QByteArray type = "text/html; charset=utf-8";
    QByteArray body;
    int delay = 0;
    if (path.startsWith("/slow.png")) {
        // A 1x1 transparent PNG, sent late.
        type = "image/png";
        body = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
        delay = 400;
    } else if (path == "/favicon.ico") {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    } else {
        body = "<html><head><title>" + path + "</title></head><body><p>" + path + "</p>";
        if (path == "/slow")
            body += "<img src=\"/slow.png\"><img src=\"/slow.png?2\">";
        body += "</body></html>";
    }
    const QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: " + type
        + "\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    QTimer::singleShot(delay, socket, [socket, response] {
        socket->write(response);
        socket->disconnectFromHost();
    });
}
