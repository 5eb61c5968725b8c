#pragma once

#include <QString>

// What a click on a bar button does, by its action identifier. Named
// identifiers match exactly, the others by their prefix; the first match in
// declaration order wins.
enum class ButtonAction {
    None,        // only closes the shown module
    ShowTop,     // "PanelT"
    ShowBottom,  // "PanelB"
    Exit,        // "acExit"
    CloseAll,    // "acCloseAll"
    CloseApp,    // "acClose"
    Home,        // "acHome"
    Addresses,   // "acAddr"
    Articles,    // "acArticle"
    Text,        // "acText…"
    Rtf,         // "acRtf…"
    Web,         // "acWeb…": parameter URL
    Explorer,    // "acExpl…": parameter folder
    Shell,       // "acShell_…": parameter target
    App          // "acApp_…": parameters window, program
};

ButtonAction ButtonActionOf(const QString &id);
