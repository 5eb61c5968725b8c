#pragma once

#include "editors/rtfedit/rtfform.h"

class QDialog;

// The main window of the stand-alone RTF editor: the RTF editor page with
// its help menu shown.
class TRtfMain : public TRtfForm
{
    Q_OBJECT

public:
    explicit TRtfMain(QWidget *parent = nullptr);

    // The about box "Info" shows; not owned.
    void setAboutBox(QDialog *aboutBox) { m_aboutBox = aboutBox; }

    void mnInfoClick();

private:
    QDialog *m_aboutBox = nullptr;
};
