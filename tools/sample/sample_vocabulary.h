#pragma once
// Words of the sample catalogue: people, call signs, advertisers, article titles and the body
// text that fills the pages. Titles are varied on purpose, since the search engine indexes
// their words.

#include "sample_random.h"

#include <string>
#include <vector>

struct SampleAuthor {
    const char *lastName;
    const char *firstName; ///< empty for authors known by their last name only
    const char *callSign; ///< empty for authors without a licence
};

/// A generated feature title with a few keywords that fit it.
struct SampleHeadline {
    std::string title;
    std::string keywords;
};

enum class SampleSubject { Radio, Electronics };

const std::vector<SampleAuthor> &SampleAuthors(SampleSubject subject);

/// A feature article title on the subject, such as "A Compact Dipole Antenna for 40 Meters".
SampleHeadline MakeFeatureHeadline(SampleRandom &rnd, SampleSubject subject);
/// A title for a regular column's piece, or empty (some columns run untitled pieces).
SampleHeadline MakeColumnHeadline(SampleRandom &rnd, const std::string &column, SampleSubject subject);
/// A product name for a short product note, such as "Hexford HX-40 Antenna Tuner".
std::string MakeProductName(SampleRandom &rnd, SampleSubject subject);

/// Advertiser of an advertisement page: name, slogan lines and an address line.
struct SampleAdvert {
    std::string company;
    std::vector<std::string> lines;
    std::string address;
};
SampleAdvert MakeAdvert(SampleRandom &rnd, SampleSubject subject);

/// One paragraph of body text (3-6 sentences).
std::string MakeParagraph(SampleRandom &rnd, SampleSubject subject);
/// A short subheading for body text.
std::string MakeSubheading(SampleRandom &rnd);
enum class SampleFigure { Schematic, Graph, BlockDiagram, Panel, Photo };
/// A figure caption that fits what the figure shows.
std::string MakeCaption(SampleRandom &rnd, SampleSubject subject, SampleFigure figure);
