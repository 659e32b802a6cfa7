/*
 * Spreads page requests over two lazily made workers and collects the results by path. The path
 * noted in Ask lets ReadSpread leave a running read alone, until Take clears it.
 */
#include "read_ahead_pair.h"

#include "page.h"

void ReadAheadPair::ReadNext(const std::string &page, const std::string &partner, const ReadAheadView &view)
{
    if (!page.empty())
        Ask(m_next, page, view);
    if (!partner.empty())
        Ask(m_partner, partner, view);
}

void ReadAheadPair::ReadSpread(const std::string &page, const std::string &partner, const ReadAheadView &view)
{
    Reader *const pageReader = AskedFor(page);
    Reader *const partnerReader = AskedFor(partner);
    // A new page goes to the reader not holding the partner, so it does not replace that request.
    if (!pageReader)
        Ask(partnerReader == &m_next ? m_partner : m_next, page, view);
    // Looked up again because the line above may just have placed the page: with both readers idle
    // it went to m_next, so the partner gets m_partner.
    if (!partnerReader)
        Ask(AskedFor(page) == &m_next ? m_partner : m_next, partner, view);
}

ReadAheadPage ReadAheadPair::Take(const std::string &path, bool gray)
{
    for (Reader *reader : { &m_next, &m_partner }) {
        if (!reader->worker)
            continue;
        ReadAheadPage ready = reader->worker->Take(path, gray);
        // Forgotten even if nothing was loaded, so a later ReadSpread asks for the path again.
        if (reader->asked == path)
            reader->asked.clear();
        if (ready.loaded)
            return ready;
    }
    return {};
}

void ReadAheadPair::Ask(Reader &reader, const std::string &path, const ReadAheadView &view)
{
    if (!reader.worker)
        reader.worker = std::make_unique<PageReadAhead>();
    reader.worker->Start(path, view);
    reader.asked = path;
}

ReadAheadPair::Reader *ReadAheadPair::AskedFor(const std::string &path)
{
    if (m_next.asked == path)
        return &m_next;
    if (m_partner.asked == path)
        return &m_partner;
    return nullptr;
}
