#pragma once

#include "database/dbmod/exportprogress.h"

class TfrmWait;

// An export's progress on a wait dialog: its bar follows the records, and
// every check lets the dialog paint and answer "Abort".
class WaitProgress final : public ExportProgress
{
public:
    explicit WaitProgress(TfrmWait &wait) : m_wait(wait) {}

    void started(int records) override;
    void advanced(int written) override;
    bool aborted() override;

private:
    TfrmWait &m_wait;
};
