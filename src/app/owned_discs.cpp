/*
 * Gives MarkDiscsPresent a test that looks up a disc label under the publication's short name.
 */
#include "owned_discs.h"

#include "disc_ownership.h"
#include "disc_presence.h"
#include "publication.h"

void MarkOwnedDiscs(Publication &pub, const Registry &registry)
{
    const std::string shortName = pub.ShortName();
    MarkDiscsPresent(pub, [&](const std::string &label) { return IsDiscOwned(registry, shortName, label); });
}
