#pragma once
// The rules of the print dialog without its widgets: which range choice the dialog opens on,
// the text of the article choice, what OK accepts, and how a from/to field turns a typed page
// number into its printed label and refuses letters that are no page-label prefix.

#include <QString>

#include <cstdint>
#include <optional>

class Part;
class Rec;

/// The dialog's range choices, as the printer reads them afterwards.
enum class RangeChoice { All = 0, CurrentPage = 1, Article = 2, Pages = 3 };

/// The article's first page label carries a positive number (the digits after its leading
/// non-digit characters): the dialog then opens on the article choice.
bool HasNumberedFirstLabel(const Rec *article);

/// "Article (%d page%s)": "s" for two pages and more.
QString ArticleChoiceText(std::int32_t pageCount);

/// The choice OK reads from the radio buttons: Pages unless a later test finds All, Article or
/// Current page checked (in that order, a later test winning).
RangeChoice ChoiceFromButtons(bool all, bool article, bool currentPage);

struct OrdinalRange {
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool operator==(const OrdinalRange &) const = default;
};

/// What OK accepts. Current page: exactly `current`, whatever the fields hold. Otherwise the
/// fields' labels as issue ordinals; none (the message "Invalid page range selected") when
/// either is no page of the issue. Without an issue the fields are taken as plain numbers, as
/// the common dialog reads them. The order of from and to is not checked.
std::optional<OrdinalRange> AcceptedRange(
    RangeChoice choice, const QString &fromText, const QString &toText, const Part *issue, std::int32_t current);

/// The message of a refused range.
inline constexpr char kInvalidRangeText[] = "Invalid page range selected";

/// A from/to field's rule: the first text (the number the dialog put there) becomes its
/// page's label; later, text whose letters before the trailing digits are no page-label prefix
/// of the issue is refused (beep, back to the last accepted text); any other change chooses
/// "Pages".
class PageLabelEdit {
public:
    /// At most this many characters.
    static constexpr int kMaxLength = 39;

    struct Reaction {
        /// Set the field to this text (the label of a number, or the last accepted text).
        std::optional<QString> replaceWith;
        bool beep = false;
        /// The user changed the range: choose "Pages".
        bool choosePages = false;
    };

    /// `issue` may be null: the field then takes any text.
    explicit PageLabelEdit(const Part *issue);

    /// The field's first text; runs the change rule once without choosing "Pages".
    Reaction Construct(const QString &text);
    /// The field's text after the user changed it.
    Reaction Changed(const QString &text);
    const QString &LastText() const { return m_lastText; }

private:
    Reaction Update(const QString &text, bool constructing);

    const Part *m_issue;
    QString m_lastText;
    bool m_converted = false;
};
