#include "launcher/buttonaction.h"

namespace {

struct Rule
{
    const char *id;
    bool prefix;
    ButtonAction action;
};

constexpr Rule kRules[] = {
    {"PanelT", false, ButtonAction::ShowTop},
    {"PanelB", false, ButtonAction::ShowBottom},
    {"acExit", false, ButtonAction::Exit},
    {"acCloseAll", false, ButtonAction::CloseAll},
    {"acClose", false, ButtonAction::CloseApp},
    {"acHome", false, ButtonAction::Home},
    {"acAddr", false, ButtonAction::Addresses},
    {"acArticle", false, ButtonAction::Articles},
    {"acText", true, ButtonAction::Text},
    {"acRtf", true, ButtonAction::Rtf},
    {"acWeb", true, ButtonAction::Web},
    {"acExpl", true, ButtonAction::Explorer},
    {"acShell_", true, ButtonAction::Shell},
    {"acApp_", true, ButtonAction::App},
};

} // namespace

ButtonAction ButtonActionOf(const QString &id)
{
    for (const Rule &rule : kRules) {
        const QLatin1String text(rule.id);
        if (rule.prefix ? id.startsWith(text) : id == text)
            return rule.action;
    }
    return ButtonAction::None;
}
