#pragma once

#include <QString>

class QTextDocument;

// A line-per-block, line-per-fragment description of a document's text and
// the formats the RTF reader and writer carry; two documents that dump the
// same are the same for RTF.
QString dumpDocument(const QTextDocument &document);
