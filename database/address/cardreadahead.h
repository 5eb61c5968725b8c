#pragma once

#include "database/address/addresscard.h"
#include "database/vcard/vcardreader.h"

#include <QList>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

class QIODevice;

// Reads the cards of a file, and what each gives the fields, on a thread of
// its own, a bounded number of cards ahead of the one storing them: reading
// and storing take their time side by side, and memory stays with the
// cards waiting. The fields must keep their names, types and sizes while it
// runs; the device is read by that thread alone.
class CardReadAhead
{
public:
    struct Card
    {
        bool last = false;   // no card: the end of the file
        int line = 0;        // of BEGIN:VCARD
        AddressCard::Reading reading;
        // What the reader found since the card before, in the order of the file.
        QList<VCardReader::Error> errors;
    };

    CardReadAhead(QIODevice &device, const AddressCard::FieldIndex &fields);
    // Stops the reading where it is.
    ~CardReadAhead();
    CardReadAhead(const CardReadAhead &) = delete;
    CardReadAhead &operator=(const CardReadAhead &) = delete;

    // The next card, or the last one (again when asked on); raises what
    // ended the reading.
    Card next();

private:
    void run();

    VCardReader m_reader;
    const AddressCard::FieldIndex &m_fields;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Card> m_ready;   // read, not yet taken
    QList<Card> m_taken;   // taken over at once, handed out one by one
    qsizetype m_next = 0;
    bool m_stop = false;
    bool m_finished = false;   // the thread is done
    std::exception_ptr m_failure;
    std::thread m_thread;   // last: it starts once the rest is made
};
