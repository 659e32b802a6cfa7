#pragma once
// The sample archive as plain data: for each publication its MasterSpec, master file name,
// disc labels and what every page of every issue shows. Pure and deterministic (fixed seeds),
// with no files and no images, so tests and other tools can use the catalogue cheaply.

#include "master_writer.h"
#include "sample_vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class SamplePageKind {
    FrontCover, ///< masthead, date, picture and cover lines
    Contents, ///< "In This Issue" with the issue's articles and their pages
    Article, ///< one or more article blocks (see SamplePage::blocks)
    Advertisement,
};

/// One article's share of a page.
struct SamplePageBlock {
    std::size_t article = 0; ///< index into SampleTitle::spec.records / SampleTitle::articles
    int pageOfArticle = 0; ///< 0 on the article's first page (title, author, column shown)
    int pagesOfArticle = 1;
    /// Label of the page the article continues on when that is not the next page, else empty.
    std::string continuedOn;
    /// Label of the page the article came from when that was not the previous page, else empty.
    std::string continuedFrom;
};

struct SamplePage {
    std::int32_t ordinal = 0; ///< position within the issue, from 1
    std::string label; ///< printed label (C1, 45, Cover)
    std::string imageFile; ///< path below the disc root, exactly as Part::ImageFileName gives it
    bool jpeg = false; ///< stored as grayscale JPEG under JpegFileName(imageFile) instead
    SamplePageKind kind = SamplePageKind::Advertisement;
    std::vector<SamplePageBlock> blocks; ///< Article pages: top to bottom
    std::uint64_t seed = 0; ///< body text, pictures and advertisement choice
};

struct SampleIssue {
    std::size_t spec = 0; ///< index into SampleTitle::spec.issues
    std::string discLabel; ///< the disc that holds its page images
    std::vector<SamplePage> pages; ///< in ordinal order
};

struct SampleTitle {
    MasterSpec spec; ///< records are the lines of `articles`; word sections still empty
    std::string fileName; ///< master file name, such as RCM.DAT
    SampleSubject subject = SampleSubject::Radio; ///< what its pages talk about
    std::vector<RecordSpec> articles; ///< spec.records[i] == articles[i].Line()
    std::vector<SampleIssue> issues; ///< parallel to spec.issues
    /// Labels of each article's pages in order, as its start page and page list give them.
    std::vector<std::vector<std::string>> articlePages;
};

/// The two sample publications: a radio and electronics monthly with one disc per year, and a
/// bimonthly on a single disc for all years.
std::vector<SampleTitle> BuildSampleSpecs();

/// The JPEG name of a page image: `imageFile` with its "TIF" ending replaced by "jpg".
std::string JpegFileName(const std::string &imageFile);

/// Start page and page list texts of an article on pages `labels` (in order): a run is
/// "45" + "48", a run with a jump "45" + "45-48, 52", a single page "48" + "48".
void SetRecordPages(RecordSpec &record, const std::vector<std::string> &labels);
