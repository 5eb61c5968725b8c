#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>

class QPageLayout;

// A PDF written into memory at 1200 dpi; bytes() is complete once the
// painter on writer() has ended.
class PdfBytes
{
public:
    explicit PdfBytes(const QPageLayout &page);

    QPdfWriter &writer() { return m_writer; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfWriter m_writer;
};
