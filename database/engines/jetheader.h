#pragma once

#include <QString>

// Whether a file is a database of Microsoft's Jet or ACE engine, by its
// first page's signature; the name does not count.
bool IsJetFile(const QString &fileName);
