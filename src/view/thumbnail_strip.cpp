/*
 * Shows one list item per page and swaps the placeholder icons for pictures as a worker thread
 * makes them. SetIssue builds the items and starts a request, and SetCurrent moves the centre of
 * the work still to do. Each result is posted from the worker into Deliver, which runs on the
 * strip's own thread. The number returned by Start is kept in m_generation, and Deliver ignores
 * results that carry another one.
 */
#include "thumbnail_strip.h"

#include "thumbnail_maker.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cmath>

namespace {

// A page-shaped frame with a cross: the page could not be read (or is still to come).
QIcon Placeholder(int width, int height, qreal ratio)
{
    // The pixmap is allocated in device pixels, but once its ratio is set the painter works in
    // logical ones: 64 x 82 at ratio 2 is a 128 x 164 pixmap drawn with x from 0 to 63.
    QPixmap pixmap(QSize(width, height) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(0, 0, width - 1, height - 1);
    p.drawLine(0, 0, width - 1, height - 1);
    p.drawLine(width - 1, 0, 0, height - 1);
    return QIcon(pixmap);
}

} // namespace

ThumbnailStrip::ThumbnailStrip(QWidget *parent, int thumbnailWidth)
    : QListWidget(parent)
    , m_width(std::max(thumbnailWidth, 8))
{
    setAccessibleName(QStringLiteral("Pages of the issue"));
    setToolTip(QStringLiteral("Pages of the issue: click or Enter to go to a page"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Integer arithmetic, rounded down: a width of 64 gives 82816 / 1000 = 82.
    const int height = m_width * 1294 / 1000; // a letter-sized page
    setIconSize(QSize(m_width, height));
    m_placeholder = Placeholder(m_width, height, devicePixelRatioF());
    const qreal ratio = devicePixelRatioF();
    m_maker = std::make_unique<ThumbnailMaker>(static_cast<std::int32_t>(std::lround(m_width * ratio)),
        [this](std::uint64_t generation, std::int32_t index, Thumbnail thumbnail) {
            // From the worker thread to this one; dropped if the strip is gone by then.
            QMetaObject::invokeMethod(
                this, [this, generation, index, t = std::move(thumbnail)] { Deliver(generation, index, t); },
                Qt::QueuedConnection);
        });
    // A style that activates items on a single click sends both signals for one click.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_clicked = true;
        // The zero timer fires once control is back in the event loop, after both signals of the
        // click, so a later Enter is not swallowed.
        QTimer::singleShot(0, this, [this] { m_clicked = false; });
        emit PageChosen(row(item));
    });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (!m_clicked)
            emit PageChosen(row(item));
    });
}

// Defined here because the unique_ptr needs the complete ThumbnailMaker, which the header only
// declares.
ThumbnailStrip::~ThumbnailStrip() = default;

void ThumbnailStrip::SetIssue(const std::vector<StripPage> &pages, int current)
{
    clear();
    m_done = 0;
    std::vector<std::string> paths;
    paths.reserve(pages.size());
    for (const StripPage &page : pages) {
        auto *item = new QListWidgetItem(m_placeholder, page.label, this);
        item->setToolTip(QStringLiteral("Page ") + page.label);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        paths.push_back(QFile::encodeName(page.path).toStdString());
    }
    if (pages.empty()) {
        m_maker->Cancel();
        // Results already queued carry the old number, so Deliver drops them.
        ++m_generation;
        return;
    }
    setCurrentRow(current);
    m_generation = m_maker->Start(std::move(paths), current);
}

void ThumbnailStrip::SetCurrent(int index)
{
    if (index < 0 || index >= count())
        return;
    setCurrentRow(index);
    scrollToItem(item(index));
    // m_generation stays as it is, because the pictures belong to the same issue.
    m_maker->Recentre(index);
}

void ThumbnailStrip::SetPartner(int index)
{
    // Single selection binds the user only: the selection model holds both pages of a spread
    // (an item's setSelected would clear the other in this mode).
    for (QListWidgetItem *selected : selectedItems()) {
        if (selected != currentItem())
            selectionModel()->select(indexFromItem(selected), QItemSelectionModel::Deselect);
    }
    if (index >= 0 && index < count() && index != currentRow())
        selectionModel()->select(indexFromItem(item(index)), QItemSelectionModel::Select);
}

void ThumbnailStrip::Deliver(std::uint64_t generation, int index, const Thumbnail &thumbnail)
{
    // item() gives null for an index outside the list.
    QListWidgetItem *it = generation == m_generation ? item(index) : nullptr;
    if (!it)
        return;
    // Counted before the failure check, so Done() includes pages that failed.
    ++m_done;
    if (thumbnail.failed()) {
        it->setData(kFailedRole, true);
        return;
    }
    // QImage only borrows the buffer. The row length is passed because the rows are packed, while
    // QImage otherwise expects rows padded to four bytes.
    QImage image(
        thumbnail.pixels.data(), thumbnail.width, thumbnail.height, thumbnail.width, QImage::Format_Grayscale8);
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    it->setIcon(QIcon(pixmap));
}
