#pragma once
// The true text of the sample pages: while a SampleTextLog lives on a thread, the page
// painter records there every line of body text, every heading and every caption it draws,
// with the rectangle it was drawn in (page pixels). Recognition is scored against it; it is a
// side file of the sample archive, never part of an index.

#include <QRect>
#include <QString>

#include <string>
#include <vector>

enum class SampleTextKind { Body, Heading, Caption };

struct SampleTextItem {
    SampleTextKind kind;
    QRect box;
    QString text;
};

class SampleTextLog {
public:
    /// Starts recording on the calling thread (one log per thread at a time).
    SampleTextLog();
    ~SampleTextLog();
    SampleTextLog(const SampleTextLog &) = delete;
    SampleTextLog &operator=(const SampleTextLog &) = delete;

    const std::vector<SampleTextItem> &Items() const { return m_items; }

private:
    friend void LogSampleText(SampleTextKind kind, const QRect &box, const QString &text);
    std::vector<SampleTextItem> m_items;
    SampleTextLog *m_outer;
};

/// Records a drawn text in the calling thread's log; nothing without one.
void LogSampleText(SampleTextKind kind, const QRect &box, const QString &text);

/// The lines of the truth file for one page: disc label, image file (as stored, .TIF or
/// .jpg), kind (body, heading, caption), x, y, width, height and the text, TAB-separated.
std::string SampleTruthLines(const std::string &discLabel, const std::string &imageFile, const SampleTextLog &log);
