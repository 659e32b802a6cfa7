#pragma once
// ThumbnailStrip: a strip of small pictures of the current issue's pages with their labels under
// them, the page shown marked as the current item (in two-page view its facing page marked too).
// The pictures come from a ThumbnailMaker on its worker thread, outward from the page shown, and
// are put in as they arrive, so the window never waits for them; a page that cannot be read
// keeps a placeholder. A click or Enter on an item asks for that page (PageChosen). For
// assistive technology it is a list whose items are the page labels.

#include <QListWidget>

#include <cstdint>
#include <memory>
#include <vector>

class ThumbnailMaker;
struct Thumbnail;

struct StripPage {
    QString label; ///< the printed page label, under the picture
    QString path; ///< the page image file
};

class ThumbnailStrip : public QListWidget {
    Q_OBJECT
public:
    /// Pictures `thumbnailWidth` logical pixels wide (made for the screen's device pixels).
    explicit ThumbnailStrip(QWidget *parent = nullptr, int thumbnailWidth = 64);
    ~ThumbnailStrip() override;

    /// Shows the pages of an issue with `current` marked; earlier work is cancelled. An empty
    /// list clears the strip.
    void SetIssue(const std::vector<StripPage> &pages, int current);
    /// Marks another page as the one shown; what is still to be made is made outward from it.
    void SetCurrent(int index);
    /// Marks the facing page of the spread shown as well (selected like the current one, which
    /// alone holds the focus frame); -1 or an index out of range: none. Marking another current
    /// page drops it.
    void SetPartner(int index);
    /// Items whose picture has arrived (tests, benchmarks).
    int Done() const { return m_done; }
    /// The item shows the placeholder of a page that could not be read.
    static constexpr int kFailedRole = Qt::UserRole + 1;

signals:
    void PageChosen(int index);

private:
    void Deliver(std::uint64_t generation, int index, const Thumbnail &thumbnail);

    int m_width;
    std::uint64_t m_generation = 0;
    int m_done = 0;
    bool m_clicked = false;
    QIcon m_placeholder;
    std::unique_ptr<ThumbnailMaker> m_maker; // last: its worker stops before the rest goes
};
