/*
 * Sets "AutoCD" and then marks the titles' discs as owned through one registry object, making no
 * further disc calls after the first failure and reporting it as a single exception.
 */
#include "sample_machine_config.h"

#include "disc_ownership.h"
#include "ini_registry.h"
#include "registry_values.h"
#include "xmsg.h"

void WriteMachineConfig(const std::string &configDir, const std::vector<SampleTitle> &titles)
{
    IniRegistry registry(QString::fromStdString(configDir));
    bool ok = registry.WriteSetting(RegistryValues::kAutoCD, 1);
    for (const auto &t : titles)
        for (const auto &d : t.spec.disks)
            ok = ok && SetDiscOwned(registry, t.spec.shortName, d.label);
    if (!ok)
        throw xmsg(registry.FilePath(Hive::LocalMachine).toStdString() + ": cannot be written");
}
