/*
 * Stores a page's help context and installs its control help from a copy of the caller's map, with
 * F1 on controls forced on.
 */
#include "pref_page.h"

#include "context_help.h"

PrefPage::PrefPage(int helpContext, QWidget *parent)
    : QWidget(parent)
    , m_helpContext(helpContext)
{
}

void PrefPage::SetControlHelp(const ContextHelpMap &map)
{
    ContextHelpMap withF1 = map;
    withF1.f1OnControls = true;
    InstallContextHelp(this, std::move(withF1));
}
