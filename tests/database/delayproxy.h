#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A TCP proxy on the loopback interface that holds every chunk it passes on
// for a while in each direction: a server behind a slow network, within one
// test. It ends with the object.
class DelayProxy
{
public:
    DelayProxy(int targetPort, int delayMilliseconds);
    ~DelayProxy();
    DelayProxy(const DelayProxy &) = delete;
    DelayProxy &operator=(const DelayProxy &) = delete;

    // The loopback port it listens on; 0 when it could not listen.
    int port() const { return m_port; }

private:
    void acceptConnections();
    void pump(int from, int to);

    int m_targetPort;
    int m_delay;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_mutex;   // guards the two below
    std::vector<int> m_sockets;
    std::vector<std::thread> m_pumps;
};
