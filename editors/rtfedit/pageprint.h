#pragma once

class QPrinter;
class QTextDocument;

// Printing on the page a document states: its paper and margins become the
// printer's, so the print dialog shows them and the pages come out as the
// document was laid out. A document without a page of its own prints on the
// printer's page with the text layout's own margins.
namespace PagePrint {

void setUp(const QTextDocument &document, QPrinter &printer);
void print(const QTextDocument &document, QPrinter &printer);

} // namespace PagePrint
