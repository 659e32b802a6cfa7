#pragma once
// Which of a publication's discs are at hand, decided by whoever knows (the settings' owned
// discs): every disc label the publication lists is asked about once.

#include <functional>
#include <string>

class Publication;

/// Marks present every year (and the all-years disc) of `pub` whose disc label `owned` accepts.
/// Reads the publication's contents, so it opens and checks its master file; the database
/// layer's exception passes through.
void MarkDiscsPresent(Publication &pub, const std::function<bool(const std::string &label)> &owned);
