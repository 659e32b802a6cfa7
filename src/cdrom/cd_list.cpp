#include "cd_list.h"

#include "catalogue.h"
#include "disc_ownership.h"
#include "publication.h"

#include <QHash>
#include <QString>

namespace {
std::vector<std::unique_ptr<CDList>> &Lists()
{
    static std::vector<std::unique_ptr<CDList>> lists;
    return lists;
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
    const std::string shortName = pub.ShortName();
    // Each label is looked up once: one disc usually holds a year, or every year.
    QHash<QString, bool> owned;
    for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
        const std::optional<std::string> label = pub.DiskLabel(year);
        if (!label || label->empty())
            continue;
        const QString folded = QString::fromStdString(*label).toCaseFolded();
        auto it = owned.find(folded);
        if (it == owned.end())
            it = owned.insert(folded, IsDiscOwned(registry, shortName, *label));
        pub.SetDiskPresent(year, *it);
    }
}

bool SaveDiskPresence(Registry &registry)
{
    bool allStored = true;
    for (auto &pubPtr : Catalogue::Instance()) {
        Publication &pub = *pubPtr;
        const std::string shortName = pub.ShortName();
        // A label shared by several years is stored once, with the flag its last year gives, as
        // writing it year by year would leave it (each write is a whole settings file).
        std::vector<std::pair<std::string, bool>> values;
        QHash<QString, std::size_t> slot;
        for (std::int32_t year = Publication::kFirstYear; year <= Publication::kLastYear; ++year) {
            const std::optional<std::string> label = pub.DiskLabel(year);
            if (!label || label->empty())
                continue;
            const QString folded = QString::fromStdString(*label).toCaseFolded();
            if (!slot.contains(folded)) {
                slot.insert(folded, values.size());
                values.emplace_back(*label, false);
            }
            values[slot.value(folded)].second = pub.IsDiskPresent(year);
        }
        for (const auto &[label, present] : values) {
            const bool ok
                = present ? SetDiscOwned(registry, shortName, label) : ClearDiscOwned(registry, shortName, label);
            allStored = allStored && ok;
        }
    }
    return allStored;
}
