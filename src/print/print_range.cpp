/*
 * Makes the print dialog's decisions on plain values, with Part translating between printed labels
 * and page ordinals. PageLabelEdit carries state from one edit to the next: Construct comes first
 * with the dialog's own number, then Changed with each edit. Both go through Update, which returns
 * what the field should do and remembers the last accepted text.
 */
#include "print_range.h"

#include "part.h"
#include "rec.h"

bool HasNumberedFirstLabel(const Rec *article)
{
    if (!article)
        return false;
    const std::optional<std::string> first = article->PageLabel(0);
    return first && Rec::SplitPageLabel(*first) > 0;
}

QString ArticleChoiceText(std::int32_t pageCount)
{
    return QStringLiteral("Article (%1 page%2)").arg(pageCount).arg(pageCount < 2 ? QString() : QStringLiteral("s"));
}

RangeChoice ChoiceFromButtons(bool all, bool article, bool currentPage)
{
    RangeChoice choice = RangeChoice::Pages;
    if (all)
        choice = RangeChoice::All;
    if (article)
        choice = RangeChoice::Article;
    if (currentPage)
        choice = RangeChoice::CurrentPage;
    return choice;
}

namespace {

// The number at the start of a text (0 when it does not start with a digit), saturating.
std::int32_t LeadingNumber(const QString &text)
{
    std::int64_t n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Capping after each digit keeps the 64-bit value from overflowing however long the text
        // is: "12a" gives 12, "99999999999" gives 2147483647.
        n = std::min<std::int64_t>(n * 10 + (c.unicode() - '0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(n);
}

std::int32_t OrdinalOf(const Part *issue, const QString &text)
{
    if (!issue)
        return LeadingNumber(text);
    return issue->OrdinalOfLabel(text.toLatin1().toStdString());
}

} // namespace

std::optional<OrdinalRange> AcceptedRange(
    RangeChoice choice, const QString &fromText, const QString &toText, const Part *issue, std::int32_t current)
{
    if (choice == RangeChoice::CurrentPage)
        return OrdinalRange { current, current };
    const std::int32_t from = OrdinalOf(issue, fromText);
    const std::int32_t to = OrdinalOf(issue, toText);
    if (from <= 0 || to <= 0)
        return std::nullopt;
    // Only an issue sets an upper bound; without one, two positive numbers pass, even 9 to 3.
    if (issue && (from > issue->PageCount() || to > issue->PageCount()))
        return std::nullopt;
    return OrdinalRange { from, to };
}

PageLabelEdit::PageLabelEdit(const Part *issue)
    : m_issue(issue)
{
}

PageLabelEdit::Reaction PageLabelEdit::Construct(const QString &text)
{
    m_lastText = text.left(kMaxLength);
    return Update(m_lastText, true);
}

PageLabelEdit::Reaction PageLabelEdit::Changed(const QString &text)
{
    return Update(text, false);
}

PageLabelEdit::Reaction PageLabelEdit::Update(const QString &text, bool constructing)
{
    Reaction r;
    if (!m_issue)
        return r;
    QString now = text.left(kMaxLength);
    // Done once per field, and the flag is set even when the text starts with no number: digits
    // typed later are part of a label, not an ordinal to convert.
    if (!m_converted) {
        m_converted = true;
        const std::int32_t n = LeadingNumber(now);
        if (n > 0) {
            const std::optional<std::string> label = m_issue->PageLabel(n);
            // A page without a label empties the field.
            now = QString::fromLatin1(label.value_or(std::string()).c_str()).left(kMaxLength);
            // Remembering the label makes the comparison below find no change, so the conversion
            // itself does not choose "Pages".
            m_lastText = now;
            r.replaceWith = now;
        }
    } else if (!m_issue->IsLabelPrefix(now.toLatin1().toStdString())) {
        r.beep = true;
        // m_lastText stays as it was, so a refused text never becomes the one to go back to.
        r.replaceWith = m_lastText;
        return r;
    }
    if (now == m_lastText)
        return r;
    if (!constructing)
        r.choosePages = true;
    m_lastText = now;
    return r;
}
