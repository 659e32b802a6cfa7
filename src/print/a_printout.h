#pragma once
// APrintout: prints pages of one issue, each page image on its own sheet at its true physical
// size, centred on the printable area, with a footer line naming the page, the publication,
// the issue and the publisher. Every page is read again from the disc at full resolution
// through a private page object; the picture on screen is not used (the screen's page object
// is released while the job runs and loaded again afterwards).
//
// The print loop (RunPrintJob) calls GetDialogInfo, then SetPrintParams and BeginPrinting,
// HasPage/PrintPage per page, and EndPrinting. Page numbers are issue ordinals, or in
// ArticleMode positions in the article's page list. What a sheet shows and where is decided
// here (LayOutSheet); the canvas only reads the page in its own form and draws it.

#include "print_geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class page;
class Part;
class PrintCanvas;
class PrintDiscs;
class PrintMessages;
class Publication;
class Rec;

class APrintout {
public:
    /// `article` may be null. `screenPage` is the slot of the page on screen (the program's
    /// CurrentPage), or null when there is none to release. Nothing is owned.
    APrintout(Publication &publication, const Part &issue, std::int32_t current, const Rec *article, PrintDiscs &discs,
        PrintMessages &messages, std::unique_ptr<page> *screenPage = nullptr);
    APrintout(const APrintout &) = delete;
    APrintout &operator=(const APrintout &) = delete;
    virtual ~APrintout();

    /// Page numbers are positions in the article's page list (set by the printer after the
    /// dialog) rather than issue ordinals.
    bool ArticleMode = false;

    /// The document name of the print job: the publication's title (Latin-1, as in the database).
    const std::string &Title() const;
    Publication &GetPublication() const { return m_publication; }
    const Part &Issue() const { return m_issue; }
    std::int32_t Current() const { return m_current; }
    const Rec *Article() const { return m_article; }
    /// The disc was not found (the user cancelled): nothing is printed.
    bool Aborted() const { return m_abort; }
    /// Path of the page that was on screen when printing began ("" for none).
    const std::string &SavedFileName() const { return m_savedFileName; }

    /// minPage = 1, maxPage = the issue's page count; with an article selFrom = 1 and
    /// selTo = its page count (otherwise they are left as they are).
    virtual void GetDialogInfo(
        std::int32_t &minPage, std::int32_t &maxPage, std::int32_t &selFrom, std::int32_t &selTo) const;
    /// The issue ordinal printed as page n: in ArticleMode the ordinal of the article's label
    /// at index n - 1 (-1 when the issue has no such page), otherwise n.
    std::int32_t MapPage(std::int32_t n) const;

    /// The canvas to draw on (null: nothing is drawn), and whether it can draw scaled images.
    virtual void SetPrintParams(PrintCanvas *canvas, bool canStretchImages);
    /// Releases the screen page and finds the disc by the printing rule.
    virtual void BeginPrinting();
    /// Whether page n is printed.
    virtual bool HasPage(std::int32_t n);
    /// Prints page n on the current sheet. A page image that cannot be read is reported (its
    /// text) and leaves the sheet blank; the job goes on.
    virtual void PrintPage(std::int32_t n);
    /// Loads the screen page again; failures are silent.
    virtual void EndPrinting();

    /// The footer line for page n.
    std::string FooterFor(std::int32_t n) const;
    /// The full path of the image file of issue ordinal `ordinal`.
    std::string PagePath(std::int32_t ordinal) const;

private:
    Publication &m_publication;
    const Part &m_issue;
    std::int32_t m_current;
    const Rec *m_article;
    PrintDiscs &m_discs;
    PrintMessages &m_messages;
    std::unique_ptr<page> *m_screenPage;
    std::string m_savedFileName;
    bool m_savedGray = false;
    std::int32_t m_savedZoomWidth = 0;
    bool m_abort = false;
    PrintCanvas *m_canvas = nullptr;
    bool m_canStretch = true;
    bool m_toldIncapable = false; // this job's printer was said to be incapable
};
