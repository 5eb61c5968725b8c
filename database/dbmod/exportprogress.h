#pragma once

// What a long export tells the one who waits for it: how many records are to
// come, each record written, and every CheckEvery records the chance to stop
// it (a wait dialog paints and reads its Abort button then).
class ExportProgress
{
public:
    static constexpr int CheckEvery = 100;

    virtual ~ExportProgress() = default;
    virtual void started(int records) = 0;
    virtual void advanced(int written) = 0;
    // True stops the export after the records written so far.
    virtual bool aborted() = 0;
};
