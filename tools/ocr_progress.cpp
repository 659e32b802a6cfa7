/*
 * Keeps the page counts of one publication and redraws a single terminal line from them. Begin
 * resets the counts and clock, Update stores new numbers, and End closes the line; Message may
 * come in between.
 */
#include "ocr_progress.h"

#include <cmath>
#include <cstdio>

OcrProgress::OcrProgress(bool terminal)
    : m_terminal(terminal)
{
}

void OcrProgress::Begin(const std::string &name)
{
    m_name = name;
    m_done = 0;
    m_total = 0;
    m_start = std::chrono::steady_clock::now();
    // Puts the last draw far in the past, so the first Update is not held back by the 200 ms
    // limit.
    m_lastDraw = {};
}

void OcrProgress::Update(std::size_t done, std::size_t total)
{
    m_done = done;
    m_total = total;
    // The last page is drawn regardless of the limit, so the bar ends full.
    Draw(done == total);
}

void OcrProgress::Message(const std::string &text)
{
    // Erases the bar so the message takes its line; the bar is redrawn below it.
    if (m_terminal && m_drawn)
        std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "scrib-tool: %s\n", text.c_str());
    if (m_terminal && m_drawn)
        Draw(true);
}

void OcrProgress::End()
{
    if (m_terminal && m_drawn)
        std::fputc('\n', stderr);
    m_drawn = false;
}

std::string OcrProgress::BarText(
    const std::string &name, std::size_t done, std::size_t total, double seconds, int width)
{
    // A total of 0 shows a full bar. `done` must not exceed `total`, or the unsigned differences
    // below wrap.
    const double share = total ? double(done) / double(total) : 1.0;
    const int filled = static_cast<int>(share * width);
    std::string bar = name + " [" + std::string(static_cast<std::size_t>(filled), '#')
        + std::string(static_cast<std::size_t>(width - filled), '.') + "] ";
    bar += std::to_string(done) + "/" + std::to_string(total) + " pages";
    if (done > 0 && seconds > 0) {
        const double rate = double(done) / seconds;
        char text[64];
        // 50 of 200 pages in 25 s is 2.00 pages/s; the other 150 need 75 s, shown as 1:15.
        const long long left = std::llround(double(total - done) / rate);
        std::snprintf(text, sizeof text, "  %.2f pages/s  %lld:%02lld left", rate, left / 60, left % 60);
        bar += text;
    }
    return bar;
}

void OcrProgress::Draw(bool force)
{
    if (!m_terminal)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastDraw < std::chrono::milliseconds(200))
        return;
    m_lastDraw = now;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    std::fprintf(stderr, "\r\033[K%s", BarText(m_name, m_done, m_total, seconds).c_str());
    std::fflush(stderr);
    m_drawn = true;
}
