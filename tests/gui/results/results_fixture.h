#pragma once
// Fixtures of the results widgets' tests: a publication written by the writer into a fresh
// database directory, a search over it made current and announced (code 1), a shell double
// that answers settings, inserted disc labels, status text and the help check, and a listener
// that records every code.

#include "code_log.h"
#include "help.h"
#include "memory_registry.h"
#include "recording_prompt.h"
#include "search_list_notify.h"
#include "shell_services.h"

#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

struct RecordSpec;

class TestShell : public ShellServices {
public:
    Registry &Settings() override { return registry; }
    const Volumes *Drives() const override { return nullptr; }
    void SetStatusText(const QString &text) override { statusTexts.push_back(text); }
    Prompt &Prompter() override { return prompt; }
    QWidget *MainWindow() const override { return mainWindow; }
    QStringList InsertedDiscLabels() override
    {
        ++labelQueries;
        return insertedLabels;
    }
    bool HelpInsteadOfCommand(int context) override
    {
        if (!helpMode)
            return false;
        helpMode = false;
        helpContexts.push_back(context);
        return true;
    }

    MemoryRegistry registry;
    RecordingPrompt prompt;
    QStringList insertedLabels;
    std::vector<QString> statusTexts;
    QWidget *mainWindow = nullptr;
    bool helpMode = false;
    std::vector<int> helpContexts;
    int labelQueries = 0;
};

/// Help that records the contexts it was asked for: topics and control popups.
class HelpCalls : public Help {
public:
    void ShowContext(int context) override { contexts.push_back(context); }
    void ShowContents() override { }
    void ShowHelpOnHelp() override { }
    void ShowControlHelp(int context, const QPoint &) override { controls.push_back(context); }
    void ShowFile(const QString &) override { }
    void Quit() override { }
    std::vector<int> contexts;
    std::vector<int> controls;
};

/// The publication MAG: discs MAG_1994 and MAG_1995 (both marked present), none for 1996;
/// records as RecordSpec lines.
class ResultsArchive {
public:
    /// The default records: see Records().
    ResultsArchive();
    explicit ResultsArchive(const std::vector<RecordSpec> &records);
    ~ResultsArchive();
    ResultsArchive(const ResultsArchive &) = delete;
    ResultsArchive &operator=(const ResultsArchive &) = delete;

    /// Four records: "Simple Dipoles" (1995 March, 45-48, Technical, Smith, John, K1ABC),
    /// a title with quotation marks (1994 December, 12, no column, Brown), an untitled article
    /// of "The Beginner" (1995 January, page 7, first name and call sign only) and "Zed Loops"
    /// (1996 May, 20-23, no disc for the year).
    static std::vector<RecordSpec> Records();

    /// Runs a search for every year, makes it current and broadcasts 1; the result count.
    int SearchAll() { return SearchYears(1900, 2049); }
    /// The same for the years from `from` to `to`.
    int SearchYears(int from, int to);
    /// Makes a search that finds nothing current and broadcasts 1.
    void SearchNothing();

private:
    QTemporaryDir m_dir;
};
