#pragma once

#include "foundation/ipc/windowmessage.h"

#include <QString>
#include <qwindowdefs.h>

// Sends `text` to `window` as one of the known message numbers with the
// caller's value; blocks until the receiver has handled it (or gave no answer
// in time) and returns the receiver's result: 0 for no window, an unknown
// number, or a window nobody answers for.
qint32 SendTextToWindow(WId window, const QString &text, quint32 message, qint32 value);

// The copy-data form of SendTextToWindow.
qint32 SendCopyData(WId window, qint32 value, const QString &text);

// The text a received message stands for (none for the go-home request);
// sets its result to 1 for the known numbers. A copy-data text ends at the
// first NUL and never runs past the record's byte count or past the bytes
// that arrived.
QString ReceiveMessageText(WindowMessage &message);
