#pragma once
// The recognised text of the page shown, for copying: the words of the page-text index of its
// publication in reading order, whole or those inside a rectangle of the page.

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

class Part;
class Publication;

struct PageTextCopy {
    /// The text to put on the clipboard; none when the page has no text (yet).
    std::optional<QString> text;
    /// What the status bar says: how many words were copied, or why there is nothing.
    QString status;
};

/// The text of page `ordinal` of `issue`, in reading order; with `area` (pixels of the page
/// image) only the words whose centre it holds. `pageName` names the page in the status text
/// ("RCM, March 1995, page 3").
PageTextCopy CopyPageText(const Publication &publication, const Part &issue, std::int32_t ordinal,
    const QString &pageName, std::optional<QRect> area = std::nullopt);
