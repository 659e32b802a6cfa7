/*
 * Paints one sample page from its catalogue entry: the entry point prepares a white image, seeds a
 * random source from the page and picks a painter by page kind. Inner pages get a running head
 * before their content and a folio after it, while covers return early without either. Article
 * pages are split into blocks, and a block lays out its heading, picks a figure, cuts the columns
 * around it and pours text into what is left. The helpers share one QPainter and one random
 * stream, so the order of random draws is part of the result: an added or moved draw changes what
 * follows it on that page.
 */
#include "sample_page_painter.h"

#include "sample_text_log.h"

#include "rec.h"
#include "sample_figures.h"
#include "sample_page_text.h"
#include "sample_random.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Left and right margin alike, which leaves 2550 - 2 * 170 = 2210 pixels for the content of inner
// pages.
constexpr int kMarginX = 170;
constexpr int kTop = 250; // below the running head
constexpr int kBottom = 3110; // above the folio
constexpr int kGutter = 60;

std::string IssueDate(const IssueSpec &spec)
{
    return Rec::MonthNameOf(spec.month) + " " + std::to_string(spec.year);
}

// Gives "by First Last, CALL" with the absent parts left out. Without a last name the result is
// empty even if the other fields are set, and callers take an empty result as no byline.
std::string Byline(const RecordSpec &r)
{
    if (r.lastName.empty())
        return {};
    std::string s = "by ";
    if (!r.firstName.empty())
        s += r.firstName + " ";
    s += r.lastName;
    if (!r.callSign.empty())
        s += ", " + r.callSign;
    return s;
}

// ---- Page furniture ----

void RunningHead(QPainter &p, const SampleTitle &title, const IssueSpec &spec)
{
    p.setPen(Qt::black);
    p.setFont(SampleSans(34, true));
    p.drawText(QPointF(kMarginX, 190), Q(title.spec.title).toUpper());
    p.setFont(SampleSans(34));
    const QString date = Q(IssueDate(spec));
    // Drawing at a point starts at the left end of the baseline, so the width of the date is
    // subtracted to make it end at the right margin.
    p.drawText(QPointF(kSamplePageWidth - kMarginX - QFontMetrics(p.font()).horizontalAdvance(date), 190), date);
    p.fillRect(QRect(kMarginX, 210, kSamplePageWidth - 2 * kMarginX, 5), Qt::black);
}

// Sets no pen of its own: the label takes the colour the page's content left in the painter, so
// content painters have to finish with a black pen.
void Folio(QPainter &p, const SamplePage &page)
{
    p.fillRect(QRect(kMarginX, 3150, kSamplePageWidth - 2 * kMarginX, 3), Qt::black);
    p.setFont(SampleSans(40, true));
    const QString label = Q(page.label);
    const int w = QFontMetrics(p.font()).horizontalAdvance(label);
    // Ordinals count from 1, so odd pages are right-hand pages and carry the label at the outer,
    // right edge; even ones carry it at the left.
    const bool right = page.ordinal % 2 == 1;
    p.drawText(QPointF(right ? kSamplePageWidth - kMarginX - w : kMarginX, 3215), label);
}

// Splits the area into `count` equal columns with kGutter between them; `count` must be at least
// 1. The division rounds down: a width of 2210 in three columns gives (2210 - 120) / 3 = 696 each,
// and the 2 pixels left over stay blank at the right.
std::vector<QRect> Columns(const QRect &area, int count)
{
    std::vector<QRect> cols;
    const int w = (area.width() - (count - 1) * kGutter) / count;
    for (int i = 0; i < count; ++i)
        cols.emplace_back(area.left() + i * (w + kGutter), area.top(), w, area.height());
    return cols;
}

// ---- Page kinds ----

void PaintCover(
    QPainter &p, const SampleTitle &title, const SampleIssue &issue, const SamplePage &page, SampleRandom &rnd)
{
    const IssueSpec &spec = title.spec.issues[issue.spec];
    const int w = kSamplePageWidth;
    // Masthead
    p.fillRect(QRect(0, 0, w, 520), page.jpeg ? QColor(40, 40, 40) : QColor(Qt::black));
    p.setPen(Qt::white);
    QFont mast = SampleSerif(250, true);
    const QString name = Q(title.spec.title);
    // Shrinks the masthead in steps of 10 until the name fits. At 60 pixels the loop stops even if
    // the name is still too wide, so a very long title cannot drive the size to zero.
    while (QFontMetrics(mast).horizontalAdvance(name) > w - 240 && mast.pixelSize() > 60)
        mast.setPixelSize(mast.pixelSize() - 10);
    p.setFont(mast);
    p.drawText(QRect(0, 40, w, 400), Qt::AlignCenter, name);
    p.setFont(SampleSans(46, true));
    p.drawText(QRect(120, 430, w - 240, 70), Qt::AlignLeft | Qt::AlignVCenter, Q(IssueDate(spec)).toUpper());
    p.drawText(QRect(120, 430, w - 240, 70), Qt::AlignRight | Qt::AlignVCenter,
        QString::fromLatin1(title.subject == SampleSubject::Radio ? "$2.95" : "$3.50"));
    // Cover lines: the issue's features
    p.setPen(Qt::black);
    // `y` moves down 180 pixels for each cover line and later decides where the picture starts.
    int y = 620;
    int lines = 0;
    for (const auto &pg : issue.pages)
        for (const auto &b : pg.blocks) {
            const RecordSpec &r = title.articles[b.article];
            // Takes an article only where it begins, and only if it has a title and belongs to no
            // column. The limit of four keeps the lines above the lowest picture position: the
            // fourth box starts at 620 + 3 * 180 = 1160 and is 170 high, ending before 1350.
            if (b.pageOfArticle != 0 || !r.column.empty() || r.title.empty() || lines >= 4)
                continue;
            p.setFont(SampleSans(70, true));
            const QRect box(140, y, w - 740, 170);
            p.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, Q(r.title));
            // The title goes into the log as one item with its whole layout box, even when it
            // wraps; article titles inside the issue are logged line by line instead.
            LogSampleText(SampleTextKind::Heading, box, Q(r.title));
            p.setFont(SampleSerif(48, false, true));
            p.drawText(QPointF(w - 520, y + 60), QStringLiteral("page ") + Q(pg.label));
            y += 180;
            ++lines;
        }
    // Picture
    const int picTop = std::clamp(y + 60, 900, 1350);
    const QRect pic(120, picTop, w - 240, 3100 - picTop);
    p.save();
    p.setClipRect(pic);
    if (page.jpeg)
        DrawPhoto(p, pic, rnd);
    else
        DrawHalftonePhoto(p, pic, rnd);
    // Removes the clip before the frame is drawn. The 8 pixel pen is centred on the rectangle's
    // edge, so its outer half would be cut off otherwise.
    p.restore();
    p.setPen(QPen(Qt::black, 8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pic);
}

void PaintContents(QPainter &p, const SampleTitle &title, const SampleIssue &issue)
{
    const IssueSpec &spec = title.spec.issues[issue.spec];
    p.setPen(Qt::black);
    p.setFont(SampleSerif(130, true));
    p.drawText(QPointF(kMarginX, 420), QStringLiteral("In This Issue"));
    p.fillRect(QRect(kMarginX, 460, kSamplePageWidth - 2 * kMarginX, 10), Qt::black);
    const int listRight = 1650;
    int y = 580;
    // Writes one list entry and moves the shared `y` past it. The check comes before drawing, so
    // an entry may start at 2900 and advance by at most 60 + 50 + 22 = 132, which keeps the list
    // above the folio rule at 3150. Later entries are dropped silently.
    auto entry = [&](const RecordSpec &r, const std::string &label) {
        if (y > 2900)
            return;
        // An untitled column piece is listed under the name of its column.
        const QString t = r.title.empty() ? Q(r.column) : Q(r.title);
        p.setFont(SampleSerif(50, true));
        p.drawText(QPointF(kMarginX, y), t);
        p.setFont(SampleSans(46, true));
        p.drawText(QPointF(listRight, y), Q(label));
        y += 60;
        const std::string by = Byline(r);
        // The second line names the column only when the first line shows a title. Features and
        // untitled pieces get just the byline, and if that is empty too the entry has no second
        // line.
        const std::string second = r.column.empty() || r.title.empty() ? by : r.column + (by.empty() ? "" : "  " + by);
        if (!second.empty()) {
            p.setFont(SampleSerif(38, false, true));
            p.drawText(QPointF(kMarginX + 40, y), Q(second));
            y += 50;
        }
        y += 22;
    };
    p.setFont(SampleSans(48, true));
    p.drawText(QPointF(kMarginX, y), QStringLiteral("FEATURES"));
    y += 80;
    // Testing for the first page of an article lists it once, with the label of its start page,
    // however many pages it runs over.
    for (const auto &pg : issue.pages)
        for (const auto &b : pg.blocks)
            if (b.pageOfArticle == 0 && title.articles[b.article].column.empty())
                entry(title.articles[b.article], pg.label);
    y += 40;
    p.setFont(SampleSans(48, true));
    p.drawText(QPointF(kMarginX, y), QStringLiteral("DEPARTMENTS"));
    y += 80;
    // Only neighbouring pieces of one column are merged, under the page of the first. Letters,
    // Letters, Q&A, Letters gives three entries, because the last one follows a different column.
    std::string lastColumn;
    for (const auto &pg : issue.pages)
        for (const auto &b : pg.blocks) {
            const RecordSpec &r = title.articles[b.article];
            if (b.pageOfArticle == 0 && !r.column.empty() && r.column != lastColumn) {
                entry(r, pg.label);
                lastColumn = r.column;
            }
        }
    // Staff box
    const QRect staff(1900, 580, kSamplePageWidth - kMarginX - 1900, 1200);
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(staff);
    p.setFont(SampleSans(36, true));
    const QRect inner = staff.adjusted(30, 30, -30, -30);
    // Volume and number are derived from the issue date: May 1990 becomes Volume 10, Number 5.
    const QString text = Q(title.spec.title) + QStringLiteral("\n\nPublished by\n") + Q(title.spec.publisher)
        + QStringLiteral("\n\nVolume ") + QString::number(spec.year - 1980) + QStringLiteral(", Number ")
        + QString::number(spec.month) + QStringLiteral("\n\nEditorial and advertising offices: ")
        + QStringLiteral("1200 Harbor Road, Fairview") + QStringLiteral("\n\nSubscriptions: one year, $24.00");
    p.setFont(SampleSans(34));
    p.drawText(inner, Qt::AlignLeft | Qt::TextWordWrap, text);
}

void PaintAdvert(QPainter &p, const SampleTitle &title, const QRect &r, SampleRandom &rnd, bool tones)
{
    // The advert's texts are drawn from the random stream before its panel. The code below reads
    // `lines[0]` to `lines[2]` unchecked, so MakeAdvert has to supply at least three lines.
    const SampleAdvert ad = MakeAdvert(rnd, title.subject);
    p.setPen(QPen(Qt::black, 14));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    const QRect in = r.adjusted(60, 60, -60, -60);
    p.setPen(Qt::black);
    QFont big = SampleSans(130, true);
    const QString company = Q(ad.company);
    // The size is tested before each step of 8, so the last step can go below the limit: a name
    // that never fits ends at 34 pixels, not 40.
    while (QFontMetrics(big).horizontalAdvance(company) > in.width() && big.pixelSize() > 40)
        big.setPixelSize(big.pixelSize() - 8);
    p.setFont(big);
    p.drawText(QRect(in.left(), in.top(), in.width(), 200), Qt::AlignHCenter | Qt::AlignTop, company);
    p.setFont(SampleSerif(70, true, true));
    p.drawText(QRect(in.left(), in.top() + 220, in.width(), 200), Qt::AlignHCenter | Qt::TextWordWrap, Q(ad.lines[0]));
    const int picTop = in.top() + 430;
    // Keeps 430 pixels above the panel for name and slogan and 420 below for the offer and
    // address. An advert 1380 high has 1260 inside its frame, which leaves 410 for the panel. The
    // minimum of 200 prevents a negative height in small frames.
    const int picH = std::max(200, in.height() - 430 - 420);
    DrawPanel(p, QRect(in.left() + in.width() / 8, picTop, in.width() * 3 / 4, picH), rnd, tones);
    p.setPen(Qt::black);
    p.setFont(SampleSans(60, true));
    p.drawText(QRect(in.left(), picTop + picH + 20, in.width(), 160), Qt::AlignHCenter | Qt::TextWordWrap,
        Q(ad.lines[1] + " - " + ad.lines[2]));
    p.setFont(SampleSans(44));
    p.drawText(QRect(in.left(), in.bottom() - 120, in.width(), 120), Qt::AlignHCenter | Qt::AlignBottom, Q(ad.address));
}

/// A small advertisement filling the space an article left free in a column.
void PaintSmallAdvert(QPainter &p, const SampleTitle &title, const QRect &r, SampleRandom &rnd, bool tones)
{
    const SampleAdvert ad = MakeAdvert(rnd, title.subject);
    p.setPen(QPen(Qt::black, 8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    const QRect in = r.adjusted(30, 30, -30, -30);
    QFont big = SampleSans(70, true);
    // Captures the font by reference, so each call wraps the name at the current size. The loop
    // below depends on that to see the effect of shrinking, and the drawing loop then gets the
    // final lines.
    const auto nameLines = [&] { return WrapWords(Q(ad.company), QFontMetrics(big), in.width()); };
    while (nameLines().size() > 2 && big.pixelSize() > 30)
        big.setPixelSize(big.pixelSize() - 6);
    p.setPen(Qt::black);
    p.setFont(big);
    int y = in.top();
    for (const auto &l : nameLines()) {
        p.drawText(QRect(in.left(), y, in.width(), QFontMetrics(big).height()), Qt::AlignHCenter, l);
        y += QFontMetrics(big).height();
    }
    p.setFont(SampleSerif(40, true, true));
    const QRect slogan(in.left(), y + 20, in.width(), 200);
    p.drawText(slogan, Qt::AlignHCenter | Qt::TextWordWrap, Q(ad.lines[0]));
    y = slogan.bottom() + 20;
    const int addressTop = in.bottom() - 110;
    // The panel is left out unless more than 400 pixels remain between slogan and address. Its
    // height is capped at four fifths of the width and it is centred in the gap: with 636 pixels
    // of width and a gap of 700, it is 508 high and starts 86 below `y`.
    if (addressTop - y > 400) {
        const int h = std::min(addressTop - y - 20, in.width() * 4 / 5);
        DrawPanel(p, QRect(in.left(), y + (addressTop - y - 20 - h) / 2, in.width(), h), rnd, tones);
    }
    p.setPen(Qt::black);
    p.setFont(SampleSans(30));
    p.drawText(QRect(in.left(), addressTop, in.width(), 110), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
        Q(ad.address));
}

/// One article's share of a page inside `area`.
void PaintBlock(QPainter &p, const SampleTitle &title, const SamplePageBlock &block, const QRect &area,
    SampleRandom &rnd, bool tones, int columns, bool compact, bool banner)
{
    // `top` is the running position: each heading part that is drawn moves it down, and the body
    // starts where it ends. Continuation pages skip the heading, so their text starts at the top
    // of the area.
    const RecordSpec &r = title.articles[block.article];
    int top = area.top();
    const int width = area.width();
    if (block.pageOfArticle == 0) {
        if (!r.column.empty() && banner) {
            p.fillRect(QRect(area.left(), top, width, 80), Qt::black);
            p.setPen(Qt::white);
            p.setFont(SampleSans(50, true));
            p.drawText(
                QRect(area.left() + 30, top, width - 60, 80), Qt::AlignLeft | Qt::AlignVCenter, Q(r.column).toUpper());
            p.setPen(Qt::black);
            top += 110;
        }
        if (!r.title.empty()) {
            QFont tf = SampleSerif(compact ? 80 : 115, true);
            // Wrapped here rather than by drawText, because the number of lines sets how far `top`
            // moves and each line is logged with its own box.
            const auto lines = WrapWords(Q(r.title), QFontMetrics(tf), width);
            p.setFont(tf);
            const QFontMetrics fm(tf);
            for (const auto &l : lines) {
                p.drawText(QPointF(area.left(), top + fm.ascent()), l);
                LogSampleText(SampleTextKind::Heading, QRect(area.left(), top, width, fm.height()), l);
                top += fm.height();
            }
            top += 20;
        }
        // Letters and questions are signed at their end instead.
        const bool signedAtEnd = r.column == "Letters" || r.column == "Q&A";
        const std::string by = signedAtEnd ? std::string() : Byline(r);
        if (!by.empty()) {
            p.setFont(SampleSerif(compact ? 40 : 48, false, true));
            p.drawText(QPointF(area.left(), top + 45), Q(by));
            top += 80;
        }
        // The rule separates a heading from the text, so it is left out when nothing was drawn
        // above it, as with an untitled letter that shares the banner of the piece before.
        if (top > area.top()) {
            p.fillRect(QRect(area.left(), top, width, 4), Qt::black);
            top += 40;
        }
    }
    QRect body(area.left(), top, width, area.bottom() - top);
    std::vector<QRect> cols = Columns(body, columns);
    // A figure on most pages: across two columns at the top of a first page, else in one column.
    std::vector<QRect> regions;
    int figure = 0;
    // The random draw comes last in the condition: compact or short blocks consume nothing from
    // the stream. Otherwise a first page has a figure in 80 of 100 cases and a later page in 55.
    const bool withFigure = !compact && body.height() > 1200 && rnd.Chance(block.pageOfArticle == 0 ? 80 : 55);
    QRect fig;
    if (withFigure) {
        // The figure takes 35 to 49 percent of the body height, so a body of 2400 gives 840 to
        // 1176 pixels.
        const int figH = body.height() * (35 + rnd.Below(15)) / 100;
        // With three columns the figure covers the second and third, so the text still begins at
        // the top of the first, directly under the title. Two-column pages use the single-column
        // case even on a first page.
        if (block.pageOfArticle == 0 && columns >= 3) {
            fig = QRect(cols[1].left(), body.top(), cols[2].right() - cols[1].left(), figH);
        } else {
            const QRect &c = cols[static_cast<std::size_t>(rnd.Below(columns))];
            const bool atBottom = rnd.Chance(50);
            fig = QRect(c.left(), atBottom ? body.bottom() - figH : body.top(), c.width(), figH);
        }
        figure = 1 + rnd.Below(4);
    }
    // Builds the text segments in reading order, column by column and top to bottom, since
    // TextFlow fills them in the order given. A column crossed by the figure keeps the parts above
    // and below it, 40 pixels clear of it; a remainder of 100 pixels or less is dropped as too
    // small for text.
    for (const QRect &c : cols) {
        if (withFigure && fig.intersects(c)) {
            if (fig.top() > c.top() + 100)
                regions.emplace_back(c.left(), c.top(), c.width(), fig.top() - 40 - c.top());
            if (fig.bottom() < c.bottom() - 100)
                regions.emplace_back(c.left(), fig.bottom() + 40, c.width(), c.bottom() - fig.bottom() - 40);
        } else {
            regions.push_back(c);
        }
    }
    if (withFigure)
        DrawFigure(p, fig, rnd, tones, title.subject, figure);
    p.setPen(Qt::black);
    const QFont bodyFont = SampleSerif(36);
    const QFont italic = SampleSerif(36, false, true);
    const QFont head = SampleSans(40, true);
    // `pageOfArticle` counts from 0, hence the + 1.
    const bool lastPage = block.pageOfArticle + 1 == block.pagesOfArticle;
    // The closing line (where the article goes on, or a letter's signature) must not be pushed
    // off the page by the text: keep one line free for it at the end of the last column.
    QString closing;
    // A continuation note takes precedence over a signature, so a letter that runs on is signed
    // only on its last page.
    if (!block.continuedOn.empty()) {
        closing = QStringLiteral("(Continued on page ") + Q(block.continuedOn) + QStringLiteral(")");
    } else if (lastPage && (r.column == "Letters" || r.column == "Q&A") && !r.lastName.empty()) {
        closing = Q("- " + (r.firstName.empty() ? r.lastName : r.firstName + " " + r.lastName)
            + (r.callSign.empty() ? "" : ", " + r.callSign));
    }
    const int lineHeight = QFontMetrics(bodyFont).height() + 9;
    QRect reserved;
    if (!closing.isEmpty() && !regions.empty()) {
        // A reference, so that the segment inside `regions` itself is shortened. The strip is
        // measured from the old bottom before that is moved up, and both must happen before
        // TextFlow receives the list by value.
        QRect &last = regions.back();
        reserved = QRect(last.left(), last.bottom() - lineHeight, last.width(), lineHeight);
        last.setBottom(last.bottom() - lineHeight - 10);
    }
    TextFlow flow(p, regions, bodyFont);
    if (!block.continuedFrom.empty())
        flow.Paragraph(
            QStringLiteral("(Continued from page ") + Q(block.continuedFrom) + QStringLiteral(")"), false, &italic);
    if (r.title.empty() && block.pageOfArticle == 0 && (r.column == "Letters" || r.column == "Q&A"))
        flow.Paragraph(
            QString::fromLatin1(r.column == "Letters" ? "Dear Editor," : "Q. A reader asks:"), false, &italic);
    // An article's last page ends after a few paragraphs; the others are full.
    int paragraphs = 0;
    // On pages that are not the last, 1000 is no real limit: the loop ends when the space runs
    // out. The random count is drawn only on a last page.
    const int budget = !lastPage ? 1000 : compact ? rnd.Between(4, 7) : rnd.Between(4, 9);
    while (!flow.Full() && paragraphs < budget) {
        // A subheading never comes before the first paragraph. If it no longer fits, the text ends
        // there, without a paragraph that lacks its heading.
        if (paragraphs > 0 && rnd.Chance(12) && !flow.Heading(Q(MakeSubheading(rnd)), head))
            break;
        if (!flow.Paragraph(Q(MakeParagraph(rnd, title.subject))))
            break;
        ++paragraphs;
    }
    if (!closing.isEmpty()) {
        // The closing line normally follows the text directly. When the flow has no room, it goes
        // into the reserved strip, and since it is then drawn without TextFlow it has to be logged
        // here.
        if (flow.Full() || !flow.Paragraph(closing, false, &italic)) {
            p.setFont(italic);
            p.drawText(reserved, Qt::AlignLeft | Qt::AlignBottom, closing);
            LogSampleText(SampleTextKind::Body, reserved, closing);
        }
    } else if (lastPage) {
        flow.EndMark();
    }
    // Runs after the closing line or end mark, so that Unused() no longer counts their space. The
    // height is tested before the 30 pixel gap is taken off, so the smallest advert is 670 high.
    if (lastPage && !compact)
        for (const QRect &free : flow.Unused())
            if (free.height() >= 700)
                PaintSmallAdvert(p, title, free.adjusted(0, 30, 0, 0), rnd, tones);
}

void PaintArticlePage(QPainter &p, const SampleTitle &title, const SamplePage &page, SampleRandom &rnd)
{
    const QRect area(kMarginX, kTop + 30, kSamplePageWidth - 2 * kMarginX, kBottom - kTop - 30);
    const int columns = title.subject == SampleSubject::Radio ? 3 : 2;
    const std::size_t n = page.blocks.size();
    // Also guards the division below; such a page shows only its running head and folio.
    if (n == 0)
        return;
    const bool compact = n > 1;
    const int h = area.height() / static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Blocks get equal shares, and all but the last give up 60 pixels for the separator. Two
        // blocks in the height of 2830 get 1415 each: the first ends at 1634, the line is drawn at
        // 1662 and the second starts at 1695.
        const QRect part(area.left(), area.top() + static_cast<int>(i) * h, area.width(), h - (i + 1 < n ? 60 : 0));
        // Pieces of one column sharing a page sit under a single banner.
        const bool banner = i == 0
            || title.articles[page.blocks[i - 1].article].column != title.articles[page.blocks[i].article].column;
        PaintBlock(p, title, page.blocks[i], part, rnd, page.jpeg, columns, compact, banner);
        if (i + 1 < n)
            p.fillRect(QRect(area.left(), part.bottom() + 28, area.width(), 6), Qt::black);
    }
}

} // namespace

// The result depends on the page's own seed and not on pages painted earlier, so pages can be
// painted in any order and an image can be passed in again for the next page.
void PaintSamplePage(QImage &image, const SampleTitle &title, const SampleIssue &issue, const SamplePage &page)
{
    if (image.width() != kSamplePageWidth || image.height() != kSamplePageHeight
        || image.format() != QImage::Format_Grayscale8)
        image = QImage(kSamplePageWidth, kSamplePageHeight, QImage::Format_Grayscale8);
    // Needed in both cases: a new QImage has undefined pixels and a reused one still shows the
    // previous page.
    image.fill(255);
    // QImage stores its resolution in dots per metre: 300 / 0.0254 rounds to 11811.
    image.setDotsPerMeterX(static_cast<int>(std::lround(kSamplePageDpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(kSamplePageDpi / 0.0254)));
    SampleRandom rnd(page.seed);
    QPainter p(&image);
    // Smoothed shape edges would be gray, so they are allowed only on pages stored as JPEG.
    p.setRenderHint(QPainter::Antialiasing, page.jpeg);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const IssueSpec &spec = title.spec.issues[issue.spec];
    switch (page.kind) {
    case SamplePageKind::FrontCover:
        PaintCover(p, title, issue, page, rnd);
        return;
    case SamplePageKind::Contents:
        RunningHead(p, title, spec);
        PaintContents(p, title, issue);
        break;
    case SamplePageKind::Article:
        RunningHead(p, title, spec);
        PaintArticlePage(p, title, page, rnd);
        break;
    case SamplePageKind::Advertisement:
        // Adverts on cover pages, whose label starts with "C", fill the sheet up to a 120 pixel
        // border and return before the running head and folio are drawn.
        if (page.label.starts_with("C")) {
            PaintAdvert(p, title, QRect(120, 120, kSamplePageWidth - 240, kSamplePageHeight - 240), rnd, page.jpeg);
            return;
        }
        RunningHead(p, title, spec);
        if (rnd.Chance(40)) {
            // Two adverts share the page in 40 of 100 cases. Here `h` is 1400 and each frame 1380
            // high: the first covers 270 to 1649 and the second starts at 1690, which leaves 40
            // pixels between them.
            const int h = (kBottom - kTop - 60) / 2;
            PaintAdvert(p, title, QRect(kMarginX, kTop + 20, kSamplePageWidth - 2 * kMarginX, h - 20), rnd, page.jpeg);
            PaintAdvert(
                p, title, QRect(kMarginX, kTop + 40 + h, kSamplePageWidth - 2 * kMarginX, h - 20), rnd, page.jpeg);
        } else {
            PaintAdvert(p, title, QRect(kMarginX, kTop + 20, kSamplePageWidth - 2 * kMarginX, kBottom - kTop - 40), rnd,
                page.jpeg);
        }
        break;
    }
    // Reached only by the inner page kinds, which leave the switch with break.
    Folio(p, page);
}
