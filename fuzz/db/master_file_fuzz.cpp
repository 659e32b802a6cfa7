// Fuzzes the master-file reader: the header, the contents (discs, issues, page sequences),
// the columns and every record reached through each key index.

#include "catalogue.h"
#include "database_directory.h"
#include "rec.h"
#include "xmsg.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// One Rec is reused for the whole walk, so each read starts from whatever the previous entry left
// in it. The caps of 256 entries and 64 labels keep a run short even when a damaged file claims
// huge counts.
void ExerciseIndex(IndexFile &index)
{
    Rec rec;
    const std::int32_t n = index.Count();
    for (std::int32_t i = 0; i < n && i < 256; ++i) {
        try {
            if (index.ReadRecord(i, rec))
                for (int p = 0; p < rec.PageCount() && p < 64; ++p)
                    (void)rec.PageLabel(p);
        } catch (const dbxmsg &) {
            // a damaged entry; the next one may still be readable
        }
    }
}

void Exercise(Publication &pub)
{
    (void)pub.ShortName();
    (void)pub.Title();
    (void)pub.Publisher();
    try {
        pub.LoadContents();
    } catch (const xmsg &) {
    }
    // Every input is asked about the same five years, whether or not its discs list them.
    for (std::int32_t year : { 0, 1900, 1995, 2049, 1850 }) {
        (void)pub.DiskLabel(year);
        pub.SetDiskPresent(year, true);
        (void)pub.IsDiskPresent(year);
    }
    for (const auto &part : pub.Parts()) {
        const std::int32_t count = part->PageCount();
        // Both ends are included: a part of 3 pages is asked for 0, 1, 2 and 3. The cap stops long
        // parts after 39.
        for (std::int32_t n = 0; n <= count && n < 40; ++n) {
            (void)part->ImageFileName(n);
            if (auto label = part->PageLabel(n)) {
                (void)part->OrdinalOfLabel(*label);
                (void)part->IsLabelPrefix(*label);
            }
        }
        (void)pub.FindPart(part->Year(), part->Month());
    }
    // The walk hands the same owner pointer to each call, and a null column ends it.
    Publication *owner = nullptr;
    Catalogue &cat = Catalogue::Instance();
    try {
        for (const std::string *c = cat.FirstColumn(&owner); c; c = cat.NextColumn(&owner))
            (void)c->size();
    } catch (const xmsg &) {
    }
    // Each index has its own try, so a failure in one still lets the others be read.
    for (IndexFile *index : { &pub.AuthorIndex(), &pub.CallSignIndex(), &pub.DateIndex() }) {
        try {
            ExerciseIndex(*index);
        } catch (const xmsg &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SetDatabaseDirectory("/fuzz");
    Catalogue &cat = Catalogue::Instance();
    // The catalogue outlives the call; clearing it before and after keeps one input's publication
    // from reaching the next run.
    cat.Clear();
    Publication &pub = cat.Add("FUZZ.DAT");
    // The bytes must be in place before Exercise, whose LoadContents reads them. Passing the size
    // keeps embedded zero bytes.
    pub.Master().SetMemoryContents(std::string(reinterpret_cast<const char *>(data), size));
    try {
        Exercise(pub);
    } catch (const xmsg &) {
        // Every rejection must be one of the database layer's exceptions.
    }
    cat.Clear();
    return 0;
}
