#include "owned_discs.h"

#include "publication.h"
#include "registry.h"
#include "registry_values.h"

void MarkOwnedDiscs(Publication &pub, const Registry &registry)
{
    const QString key = RegistryValues::DisksKey(QString::fromStdString(pub.ShortName()));
    if (!Registry::IsValidKey(key))
        return;
    auto mark = [&](std::int32_t year) {
        const auto label = pub.DiskLabel(year);
        if (!label || label->empty())
            return;
        const QString name = QString::fromStdString(*label);
        if (Registry::IsValidName(name) && registry.Dword(Hive::LocalMachine, key, name, 0) != 0)
            pub.SetDiskPresent(year, true);
    };
    mark(0);
    for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year)
        mark(year);
}
