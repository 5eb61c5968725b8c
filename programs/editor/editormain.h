#pragma once

#include "editors/textedit/textform.h"

class TAboutBox;

// The main window of the stand-alone editor: the text editor form with its
// help menu shown.
class TEditorMain : public TTextForm
{
    Q_OBJECT

public:
    explicit TEditorMain(QWidget *parent = nullptr);

    void setAboutBox(TAboutBox *box) { m_aboutBox = box; }
    void Info1Click();

private:
    TAboutBox *m_aboutBox = nullptr;
};
