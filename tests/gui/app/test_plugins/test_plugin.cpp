// A plug-in for the host's tests. One source, several variants chosen by definitions:
//   TAB_NAME "x"   PluginDialogName returns it (a tab); without it the export is absent
//   NULL_TAB       PluginDialogName returns null
//   HUGE_TAB       PluginDialogName returns a 1 MB text
//   NO_HEADS_UP    no PluginHeadsUpAction
//   THROWS         PluginHeadsUpAction throws
//   SDK_VERSION n  PluginSdkVersion returns n
//   NULL_NAME      PluginName returns null
//   NOT_A_PLUGIN   no PluginName at all
// Every call is recorded in a log the test reads through TestPluginLog().

#include "scrib_plugin.h"

#include <QLabel>

#include <stdexcept>
#include <string>

namespace {
std::string &Log()
{
    static std::string log;
    return log;
}

} // namespace

extern "C" {

SCRIB_PLUGIN_EXPORT const char *TestPluginLog(void)
{
    return Log().c_str();
}

#ifndef NOT_A_PLUGIN
SCRIB_PLUGIN_EXPORT const char *PluginName(void)
{
#ifdef NULL_NAME
    return nullptr;
#else
    return "test";
#endif
}
#endif

#ifdef SDK_VERSION
SCRIB_PLUGIN_EXPORT int PluginSdkVersion(void)
{
    return SDK_VERSION;
}
#endif

#if defined(TAB_NAME) || defined(NULL_TAB) || defined(HUGE_TAB)
namespace {
void *CreatePage(void *, void *parent)
{
    Log() += "create;";
    return new QLabel(QStringLiteral("test plug-in page"), static_cast<QWidget *>(parent));
}

void ReleasePage(void *)
{
    Log() += "release;";
}

ScribPluginDialog g_dialog { nullptr, &CreatePage, nullptr, &ReleasePage };
} // namespace

SCRIB_PLUGIN_EXPORT const char *PluginDialogName(void)
{
    Log() += "name;";
#if defined(NULL_TAB)
    return nullptr;
#elif defined(HUGE_TAB)
    static const std::string huge(1 << 20, 'x');
    return huge.c_str();
#else
    return TAB_NAME;
#endif
}

SCRIB_PLUGIN_EXPORT ScribPluginDialog *PluginDialog(const ScribHost *host)
{
    Log() += host && host->sdkVersion == SCRIB_PLUGIN_SDK_VERSION ? "dialog;" : "dialog(bad host);";
    return &g_dialog;
}
#endif

#ifndef NO_HEADS_UP
SCRIB_PLUGIN_EXPORT void PluginHeadsUpAction(int code, const ScribPublication *publication, const ScribRecord *record)
{
    Log() += std::to_string(code) + ":";
    Log() += publication ? publication->shortName : "-";
    Log() += ":";
    Log() += record ? std::to_string(record->number) + "/" + record->title + "/" + record->citation : "-";
    Log() += ";";
#ifdef THROWS
    throw std::runtime_error("test failure");
#endif
}
#endif

} // extern "C"
