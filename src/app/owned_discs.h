#pragma once
// The discs the user owns, as the settings record them (disc_ownership.h), marked present in
// the publications. This stands in for the publication's disk list until the CD-ROM disk
// registry reads it itself.

class Publication;
class Registry;

/// Marks present every year (and the all-years disc) of `pub` whose disc label is owned.
/// Reads the publication's short name and contents, so it opens and checks its master file;
/// the database layer's exception passes through.
void MarkOwnedDiscs(Publication &pub, const Registry &registry);
