/*
 * Keeps a per-thread chain of text logs and turns a finished log into tab-separated lines.
 * Constructing a log makes it the thread's current one, LogSampleText appends to that one, and
 * destroying it puts back the log that was current before.
 */
#include "sample_text_log.h"

namespace {

thread_local SampleTextLog *t_log = nullptr;

const char *KindName(SampleTextKind kind)
{
    switch (kind) {
    case SampleTextKind::Body:
        return "body";
    case SampleTextKind::Heading:
        return "heading";
    case SampleTextKind::Caption:
        return "caption";
    }
    return "body";
}

} // namespace

SampleTextLog::SampleTextLog()
    : m_outer(t_log)
{
    t_log = this;
}

SampleTextLog::~SampleTextLog()
{
    // Nested logs must be destroyed in reverse order of construction, or t_log would end up
    // pointing at a dead one.
    t_log = m_outer;
}

void LogSampleText(SampleTextKind kind, const QRect &box, const QString &text)
{
    if (t_log)
        t_log->m_items.push_back({ kind, box, text });
}

std::string SampleTruthLines(const std::string &discLabel, const std::string &imageFile, const SampleTextLog &log)
{
    std::string out;
    for (const SampleTextItem &item : log.Items()) {
        QString text = item.text;
        // A tab or newline left in the text would split the record.
        text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += discLabel + '\t' + imageFile + '\t' + KindName(item.kind) + '\t' + std::to_string(item.box.x()) + '\t'
            + std::to_string(item.box.y()) + '\t' + std::to_string(item.box.width()) + '\t'
            + std::to_string(item.box.height()) + '\t' + text.toLatin1().toStdString() + '\n';
    }
    return out;
}
