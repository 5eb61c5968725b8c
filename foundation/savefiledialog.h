#pragma once

#include "foundation/interaction.h"

#include <QString>

// The save dialog for a file of one kind. A name typed without an extension
// gets the kind's extension (extension, or the one of the filter entry the
// user chose when extension is empty), and only then is the file looked for:
// the dialog itself saw the typed name, so an existing file is replaced only
// after "Ueberschreiben <path>" was answered Yes. Empty when cancelled.
QString AskSaveFileName(Interaction::FileDialog dialog, const QString &extension = QString());

// The extension (".csv") of a filter entry's first pattern, empty when it has none.
QString FilterExtension(const QString &filterEntry);
