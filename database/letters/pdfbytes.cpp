#include "database/letters/pdfbytes.h"

#include <QPageLayout>

PdfBytes::PdfBytes(const QPageLayout &page) : m_buffer(&m_bytes), m_writer(&m_buffer)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setCreator(QStringLiteral("Velmora"));
    m_writer.setResolution(1200);
    m_writer.setPageLayout(page);
}
