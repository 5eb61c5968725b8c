#include "database/address/cardreadahead.h"

#include <utility>

namespace {

// Cards handed over at once, and the most waiting: a few hundred
// kilobytes of cards, however long the file.
constexpr qsizetype Handed = 64;
constexpr qsizetype Waiting = 1024;

} // namespace

CardReadAhead::CardReadAhead(QIODevice &device, const AddressCard::FieldIndex &fields)
    : m_reader(device), m_fields(fields), m_thread([this] { run(); })
{
}

CardReadAhead::~CardReadAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CardReadAhead::run()
{
    QList<Card> cards;
    try {
        bool more = true;
        while (more) {
            Card card;
            VCard read;
            more = m_reader.next(read);
            card.last = !more;
            card.errors = m_reader.takeErrors();
            if (more) {
                card.line = read.line;
                card.reading = AddressCard::read(read, m_fields);
            }
            cards.append(std::move(card));
            if (more && cards.size() < Handed)
                continue;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || m_ready.size() < Waiting; });
            if (m_stop)
                return;
            m_ready.append(std::move(cards));
            cards.clear();
            lock.unlock();
            m_changed.notify_all();
        }
    } catch (...) {
        // The cards read before the failure are stored before it is raised.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ready.append(std::move(cards));
        m_failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_all();
}

CardReadAhead::Card CardReadAhead::next()
{
    if (m_next == m_taken.size()) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_ready.isEmpty() || m_finished; });
        if (m_ready.isEmpty() && m_failure)
            std::rethrow_exception(m_failure);
        if (m_ready.isEmpty()) {
            Card end;
            end.last = true;
            return end;
        }
        m_taken = std::exchange(m_ready, {});
        m_next = 0;
        lock.unlock();
        m_changed.notify_all();
    }
    return std::move(m_taken[m_next++]);
}
