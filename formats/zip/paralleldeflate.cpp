#include "formats/zip/paralleldeflate.h"

#include "foundation/error.h"

#include <QThread>

#include <zlib.h>

namespace {

// zlib counts the bytes of one call in 32 bits.
constexpr size_t MaxStep = size_t(1) << 30;

void deflatePiece(const std::string &piece, int level, bool last, ParallelDeflate::Compressed &result)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw VelmoraError(QStringLiteral("Nicht genug Speicher zum Packen der Datei."));
    result.size = piece.size();
    result.crc = quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(piece.data()), piece.size()));
    result.bytes.resize(deflateBound(&stream, uLong(piece.size())) + 16);
    size_t read = 0;
    size_t written = 0;
    int done = Z_OK;
    for (;;) {
        const size_t step = qMin(piece.size() - read, MaxStep);
        const bool final = read + step == piece.size();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.data() + read));
        stream.avail_in = uInt(step);
        stream.next_out = reinterpret_cast<Bytef *>(result.bytes.data() + written);
        stream.avail_out = uInt(qMin(result.bytes.size() - written, MaxStep));
        const uInt room = stream.avail_out;
        // A sync flush ends the piece on a byte boundary without ending the stream.
        done = deflate(&stream, !final ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
        read += step - stream.avail_in;
        written += room - stream.avail_out;
        if (done != Z_OK || (final && stream.avail_in == 0 && stream.avail_out != 0))
            break;
    }
    deflateEnd(&stream);
    result.bytes.resize(written);
    if (done != (last ? Z_STREAM_END : Z_OK) || read != piece.size())
        throw VelmoraError(QStringLiteral("Die Datei konnte nicht gepackt werden."));
}

} // namespace

ParallelDeflate::ParallelDeflate(Sink sink, int level)
    : m_sink(std::move(sink)), m_level(level), m_threadCount(qBound(1, QThread::idealThreadCount() - 1, 8))
{
}

ParallelDeflate::~ParallelDeflate()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        // A stream given up half-way: what no thread has taken is dropped.
        m_stopping = true;
        m_waiting.clear();
    }
    m_workWaiting.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

ParallelDeflate::Compressed ParallelDeflate::deflateWhole(const std::string &data, int level)
{
    Compressed result;
    deflatePiece(data, level, true, result);
    return result;
}

void ParallelDeflate::write(std::string &&piece)
{
    if (!piece.empty())
        write([piece = std::move(piece)](std::string &out) mutable { out.swap(piece); });
}

void ParallelDeflate::write(PieceMaker makePiece)
{
    submit(std::move(makePiece), false);
}

void ParallelDeflate::finish()
{
    submit([](std::string &) {}, true);
    while (!m_order.empty())
        deliverFront();
}

void ParallelDeflate::submit(PieceMaker makePiece, bool last)
{
    auto job = std::make_shared<Job>();
    job->make = std::move(makePiece);
    job->last = last;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!m_spare.empty()) {
            job->result.bytes = std::move(m_spare.back());
            m_spare.pop_back();
        }
        m_waiting.push_back(job);
        m_order.push_back(job);
    }
    if (int(m_threads.size()) < m_threadCount)
        m_threads.emplace_back([this] { work(); });
    m_workWaiting.notify_one();
    // Hand on what is ready, and wait when too much is held.
    for (;;) {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            if (m_order.empty() || (!m_order.front()->done && m_order.size() <= size_t(2 * m_threadCount)))
                return;
        }
        deliverFront();
    }
}

void ParallelDeflate::work()
{
    std::string piece;
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_workWaiting.wait(hold, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping)
            return;
        const std::shared_ptr<Job> job = m_waiting.front();
        m_waiting.pop_front();
        hold.unlock();
        try {
            piece.clear();
            job->make(piece);
            deflatePiece(piece, m_level, job->last, job->result);
        } catch (...) {
            job->error = std::current_exception();
        }
        job->make = nullptr;
        hold.lock();
        job->done = true;
        m_jobDone.notify_all();
    }
}

void ParallelDeflate::deliverFront()
{
    std::shared_ptr<Job> job;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_jobDone.wait(hold, [this] { return m_order.front()->done; });
        job = m_order.front();
        m_order.pop_front();
    }
    if (job->error)
        std::rethrow_exception(job->error);
    m_crc = quint32(crc32_combine(m_crc, job->result.crc, z_off_t(job->result.size)));
    m_size += job->result.size;
    m_compressedSize += job->result.bytes.size();
    m_sink(job->result.bytes);
    const std::lock_guard<std::mutex> hold(m_lock);
    m_spare.push_back(std::move(job->result.bytes));
}
