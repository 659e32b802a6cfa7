#pragma once
// What a printout is called outside the sheets: the PDF's document information and the file
// name offered for it, both from the article printed (or the issue when there is none).

#include "pdf_writer.h"

#include <string>

class APrintout;
class Rec;

/// Whether `article` names an article, not the whole issue a Browse choice makes current (a
/// record with the start page 0 and no page list).
bool NamesAnArticle(const Rec *article);

/// Title: the article's title (its column when it has none), or "Publication, Month Year" for
/// an issue. Author: the author's first and last name, with the call sign after a comma.
/// Subject: "Publication, Month Year", with ", page S" of an article's start page. Latin-1.
PdfDocumentInfo PrintoutDocumentInfo(const APrintout &printout);

/// The file name offered for a PDF of the printout (Latin-1, no folder), e.g.
/// "RCM 1995-12 p15 The Moxon Antenna for 10 Meters.pdf", or "RCM 1995-12.pdf" for an issue.
/// Characters that a file name cannot hold or that file managers trip over (/ \ : * ? " < > |
/// and control characters) become "-"; runs of blanks become one; at most 120 characters
/// before ".pdf".
std::string SuggestedPdfFileName(const APrintout &printout);
