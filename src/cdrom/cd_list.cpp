#include "cd_list.h"

#include "catalogue.h"
#include "publication.h"
#include "registry.h"
#include "registry_values.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace {
std::vector<std::unique_ptr<CDList>> &Lists()
{
    static std::vector<std::unique_ptr<CDList>> lists;
    return lists;
}

QString DisksKeyOf(Publication &pub)
{
    return RegistryValues::DisksKey(QString::fromStdString(pub.ShortName()));
}

// The label of `year` when it names a disc: none for years without a disc and for the empty
// all-years label.
std::optional<QString> LabelOf(Publication &pub, std::int32_t year)
{
    const std::optional<std::string> label = pub.DiskLabel(year);
    if (!label || label->empty())
        return std::nullopt;
    return QString::fromStdString(*label);
}
} // namespace

CDList &CDList::Create(Publication &pub, const Registry &registry)
{
    LoadOwnedDiscs(pub, registry);
    Lists().push_back(std::make_unique<CDList>(pub));
    return *Lists().back();
}

const std::vector<std::unique_ptr<CDList>> &DiskLists()
{
    return Lists();
}

void DeleteAllDiskLists()
{
    Lists().clear();
}

void LoadOwnedDiscs(Publication &pub, const Registry &registry)
{
    const QString key = DisksKeyOf(pub);
    // One read of the key's names; the registry matches names without regard to case.
    QSet<QString> owned;
    if (Registry::IsValidKey(key)) {
        for (const QString &name : registry.ValueNames(Hive::LocalMachine, key))
            owned.insert(name.toCaseFolded());
    }
    for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
        const std::optional<QString> label = LabelOf(pub, year);
        if (!label)
            continue;
        pub.SetDiskPresent(year, Registry::IsValidName(*label) && owned.contains(label->toCaseFolded()));
    }
}

bool SaveDiskPresence(Registry &registry)
{
    bool allStored = true;
    for (auto &pubPtr : Catalogue::Instance()) {
        Publication &pub = *pubPtr;
        const QString key = DisksKeyOf(pub);
        // A label shared by several years is stored once, with the flag its last year gives, as
        // writing it year by year would leave it (each write is a whole settings file).
        std::vector<std::pair<QString, bool>> values;
        QHash<QString, std::size_t> slot;
        for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
            const std::optional<QString> label = LabelOf(pub, year);
            if (!label)
                continue;
            const QString folded = label->toCaseFolded();
            if (!slot.contains(folded)) {
                slot.insert(folded, values.size());
                values.emplace_back(*label, false);
            }
            values[slot.value(folded)].second = pub.IsDiskPresent(year);
        }
        for (const auto &[label, present] : values) {
            const bool ok = present ? registry.WriteDword(Hive::LocalMachine, key, label, 1)
                                    : registry.DeleteValue(Hive::LocalMachine, key, label);
            allStored = allStored && ok;
        }
    }
    return allStored;
}
