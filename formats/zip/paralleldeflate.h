#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// One raw deflate stream (as a zip member holds it) made on several threads:
// the data comes in pieces, each deflated on a thread of its own and ending
// on a byte boundary, so the pieces joined in order form the stream. A piece
// does not look back into the one before: at a megabyte a piece that costs
// less than half a percent of the size. The compressed bytes reach the sink
// in order, on the caller's thread; a few pieces per thread are held at a
// time, however long the stream.
class ParallelDeflate
{
public:
    using Sink = std::function<void(std::string_view compressed)>;
    // Makes a piece's bytes, into an empty buffer, on the thread that deflates them.
    using PieceMaker = std::function<void(std::string &piece)>;

    struct Compressed
    {
        std::string bytes;
        quint32 crc = 0;
        quint64 size = 0;
    };

    // level: zlib's, 1 (fastest) to 9.
    ParallelDeflate(Sink sink, int level);
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate &) = delete;
    ParallelDeflate &operator=(const ParallelDeflate &) = delete;

    // Pieces pay off from about this size on.
    static constexpr size_t PieceSize = size_t(1) << 20;

    // A whole stream on the caller's thread, for data too short to share out.
    static Compressed deflateWhole(const std::string &data, int level);

    void write(std::string &&piece);
    void write(PieceMaker makePiece);
    // Ends the stream; every compressed byte has reached the sink on return.
    void finish();

    quint32 crc() const { return m_crc; }
    quint64 size() const { return m_size; }
    quint64 compressedSize() const { return m_compressedSize; }

private:
    struct Job
    {
        PieceMaker make;
        bool last = false;
        bool done = false;
        Compressed result;
        std::exception_ptr error;
    };

    void submit(PieceMaker makePiece, bool last);
    void work();
    void deliverFront();
    std::string spareBuffer();

    Sink m_sink;
    int m_level;
    int m_threadCount;
    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_workWaiting;
    std::condition_variable m_jobDone;
    std::deque<std::shared_ptr<Job>> m_waiting;   // for a thread
    std::deque<std::shared_ptr<Job>> m_order;     // every job not delivered, in stream order
    // Buffers are used again: fresh memory costs a page fault a page, and
    // giving it back stops every thread.
    std::vector<std::string> m_spare;
    bool m_stopping = false;
    quint32 m_crc = 0;
    quint64 m_size = 0;
    quint64 m_compressedSize = 0;
};
