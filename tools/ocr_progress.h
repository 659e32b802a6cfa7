#pragma once
// What scrib-tool ocr shows while it runs: on a terminal a progress bar on stderr (pages done
// of the total, pages per second, time left), redrawn a few times a second; otherwise nothing
// until the summary. Messages about skipped pages go to stderr either way.

#include <chrono>
#include <cstddef>
#include <string>

class OcrProgress {
public:
    /// `terminal`: draw the bar (stderr is a terminal).
    explicit OcrProgress(bool terminal);

    /// Starts the bar of one publication.
    void Begin(const std::string &name);
    void Update(std::size_t done, std::size_t total);
    /// Prints a line above the bar.
    void Message(const std::string &text);
    /// Ends the bar's line.
    void End();

    /// The bar's text for these numbers (no carriage return), width characters of bar.
    static std::string BarText(
        const std::string &name, std::size_t done, std::size_t total, double seconds, int width = 30);

private:
    void Draw(bool force);

    bool m_terminal;
    std::string m_name;
    std::size_t m_done = 0;
    std::size_t m_total = 0;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
};
