#pragma once

#include <QString>

class QTextDocument;

// The RTF editor's files: RTF is read with its formatting, any other file as
// plain text; documents are always written as RTF, atomically. Failures
// raise VelmoraError with a message for the user.
namespace RtfFile {

void load(const QString &fileName, QTextDocument *document);
void save(const QString &fileName, const QTextDocument &document);

} // namespace RtfFile
