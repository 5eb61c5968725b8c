#pragma once

#include <QtGlobal>

// Has the system start writing a file's data to the disk while more of it
// is being written, a few megabytes at a time, so that the fsync at its end
// waits for the last few only instead of all of it.
class WriteBack
{
public:
    // The first end bytes of the file open as handle are written.
    void written(int handle, qint64 end);
    // The file is written afresh from its start.
    void restart() { m_started = 0; }

private:
    qint64 m_started = 0;
};
