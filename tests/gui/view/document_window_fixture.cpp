#include "document_window_fixture.h"

#include <QDir>
#include <QStyle>
#include <QtTest>

#include <cmath>
#include <optional>

namespace {

// The image pixel shown at bitmap pixel (j, d) for a bitmap of bw x bh made from a W x H page
// with the given rotation, by nearest neighbour: worked out from the rotation's definition
// (1 puts the page's top edge on the left, 3 on the right).
QPoint ImagePointAt(int j, int d, int bw, int bh, int rotation, int W, int H)
{
    const auto along = [](int i, int from, int to) { return static_cast<int>(std::floor(double(i) * to / from)); };
    switch (rotation) {
    case 1:
        return { along(bh - 1 - d, bh, W), along(j, bw, H) };
    case 2:
        return { along(bw - 1 - j, bw, W), along(bh - 1 - d, bh, H) };
    case 3:
        return { along(d, bh, W), along(bw - 1 - j, bw, H) };
    default:
        return { along(j, bw, W), along(d, bh, H) };
    }
}

// Black or white throughout the neighbourhood, so neither rounding of the sampling nor the
// gray filter's blur at edges can change the answer; empty when mixed.
std::optional<bool> UniformAt(const TestPageSpec &spec, QPoint p, int radius)
{
    const bool black = TestPageIsBlack(spec, p.x(), p.y());
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (TestPageIsBlack(spec, p.x() + dx, p.y() + dy) != black)
                return std::nullopt;
    return black;
}

} // namespace

void DocumentWindowFixture::WritePages()
{
    QVERIFY(m_dir.isValid());
    m_portrait = m_dir.filePath("page.tif");
    m_eightBit = m_dir.filePath("eightbit.tif");
    m_garbage = m_dir.filePath("garbage.tif");
    WriteTestPage(m_portrait.toStdString(), m_spec);
    WriteEightBitTiff(m_eightBit.toStdString(), 40, 30);
    WriteNotAnImage(m_garbage.toStdString());
    QDir().mkpath(SCRIB_VIEW_RENDER_DIR);
}

void DocumentWindowFixture::OpenWindow()
{
    m_prompt = std::make_unique<RecordingPrompt>();
    m_scopedPrompt = std::make_unique<ScopedAppPrompt>(*m_prompt);
    m_window = std::make_unique<DocumentWindow>();
    // Room for a page of exactly 800 x 600 beside the vertical scroll bar (a fit-width page is
    // taller than the window) inside the sunken frame.
    m_bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window.get());
    m_window->resize(800 + m_bar + 2 * m_window->frameWidth(), 600 + 2 * m_window->frameWidth());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->contentsRect().size(), QSize(800 + m_bar, 600));
}

void DocumentWindowFixture::CloseWindow()
{
    m_window->SetPage(QString());
    m_window.reset();
    m_scopedPrompt.reset();
    m_prompt.reset();
}

QImage DocumentWindowFixture::Client() const
{
    return m_window->grab(m_window->PageRect()).toImage().convertToFormat(QImage::Format_Grayscale8);
}

void DocumentWindowFixture::SaveRendering(const QString &name) const
{
    m_window->grab().save(QStringLiteral(SCRIB_VIEW_RENDER_DIR "/") + name + ".png");
}

// Every client pixel that lies on the bitmap shows the page pixel the fit, rotation and scroll
// offset put there (a bitmap smaller than the client centred in it); pixels beyond the bitmap
// show the background.
void DocumentWindowFixture::CheckShowsPage(const TestPageSpec &spec, const char *what)
{
    const QImage shown = Client();
    const QSize bitmap = m_window->BitmapSize();
    const QPoint origin(
        std::max(shown.width() - bitmap.width(), 0) / 2, std::max(shown.height() - bitmap.height(), 0) / 2);
    const QPoint scroll = m_window->ScrollOffset() - origin;
    const QColor background = m_window->palette().color(m_window->backgroundRole());
    const int radius = 2 * std::max(spec.width / std::min(bitmap.width(), bitmap.height()), 1) + 2;
    int checked = 0;
    for (int y = 3; y < shown.height(); y += 11) {
        for (int x = 3; x < shown.width(); x += 13) {
            const int level = qGray(shown.pixel(x, y));
            const int j = x + scroll.x();
            const int d = y + scroll.y();
            if (j < 0 || d < 0 || j >= bitmap.width() || d >= bitmap.height()) {
                QVERIFY2(std::abs(level - qGray(background.rgb())) <= 2, what);
                continue;
            }
            const QPoint source
                = ImagePointAt(j, d, bitmap.width(), bitmap.height(), m_window->Rotation(), spec.width, spec.height);
            const std::optional<bool> black = UniformAt(spec, source, radius);
            if (!black)
                continue;
            ++checked;
            if (*black ? level > 20 : level < 235)
                QFAIL(qPrintable(QStringLiteral("%1: client (%2, %3), page (%4, %5) should be %6, is %7")
                                     .arg(what)
                                     .arg(x)
                                     .arg(y)
                                     .arg(source.x())
                                     .arg(source.y())
                                     .arg(*black ? "black" : "white")
                                     .arg(level)));
        }
    }
    QVERIFY2(checked > 500, what);
}
