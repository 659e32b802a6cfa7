#include "result_page_commands.h"

#include "current_results.h"
#include "part.h"
#include "publication.h"
#include "rec_search.h"

bool ResultPageCommands::Refresh()
{
    m_publication = nullptr;
    m_issue = nullptr;
    m_ordinal = 0;
    RecSearch *search = CurrentSearch();
    if (!search || search->Position() < 0 || search->Position() >= search->ResultCount())
        return false;
    try {
        m_publication = search->ReadResult(search->Position(), m_article);
    } catch (const std::exception &) {
        m_publication = nullptr; // a record that cannot be read loads nothing
    }
    if (!m_publication)
        return false;
    m_issue = m_publication->FindPart(m_article.Year(), m_article.Month());
    if (!m_issue)
        return false;
    // The article's first page, or the issue's first when its label names no page.
    m_ordinal = m_issue->ValidOrdinal(m_issue->OrdinalOfLabel(m_article.PageLabel(0).value_or(std::string())));
    if (m_ordinal == 0)
        m_ordinal = 1;
    return true;
}
