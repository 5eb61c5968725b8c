#pragma once

#include <QByteArray>
#include <QString>

// The extension (without dot) that the first bytes of a file or field stand
// for: bmp, jpg, png, wmf, ico, gif, pdf, exe, rtf, abs, tdbd, cds, mdb, doc;
// empty for anything else. Never fails; short data matches nothing longer.
QString SniffFileType(const QByteArray &data);
