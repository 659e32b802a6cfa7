#pragma once
// Fixtures of the shell's widget tests: a database directory with master files made by the
// writer, a help system that records what it was asked, and the program-wide state of a test of
// the application object, set up and put back in one place.

#include "help.h"
#include "master_writer.h"
#include "memory_registry.h"
#include "page_commands.h"
#include "recording_prompt.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class RecSearch;
class ScribToolbar;
class TSDIDecFrame;
class TScribApp;

/// A catalogue of publications written to a fresh temporary directory, which becomes the
/// database directory. The catalogue is cleared when the object goes.
class Publication;

class TestCatalogue {
public:
    TestCatalogue();
    ~TestCatalogue();
    /// Writes <shortName>.DAT with one disc for 1995 and one issue, and adds it to the catalogue.
    void AddPublication(const std::string &shortName, const std::string &title, bool withHelpFile);
    /// Writes <spec.shortName>.DAT and adds it to the catalogue, enabled.
    Publication &AddPublication(const MasterSpec &spec);
    QString Path() const { return m_dir.path(); }
    /// A search of every publication of the catalogue over 1990-2000 (each publication's one
    /// record), run but not made current.
    static std::unique_ptr<RecSearch> SearchEveryPublication();

private:
    QTemporaryDir m_dir;
};

/// Help that records each call as a line: "context 3002", "contents", "helponhelp", "file PATH",
/// "control N", "quit".
class RecordingHelp : public Help {
public:
    void ShowContext(int context) override { calls.push_back(QStringLiteral("context %1").arg(context)); }
    void ShowContents() override { calls.push_back(QStringLiteral("contents")); }
    void ShowHelpOnHelp() override { calls.push_back(QStringLiteral("helponhelp")); }
    void ShowControlHelp(int context, const QPoint &) override
    {
        calls.push_back(QStringLiteral("control %1").arg(context));
    }
    void ShowFile(const QString &path) override { calls.push_back(QStringLiteral("file ") + path); }
    void Quit() override { calls.push_back(QStringLiteral("quit")); }

    std::vector<QString> calls;
};

/// Page commands that record what they were asked: "first", "prev", "next", "last"; an issue of
/// pages 1..last, on `page`.
class FakePages : public PageCommands {
public:
    bool HasIssue() override { return issue; }
    bool CanGoBack() override { return issue && page > 1; }
    bool CanGoForward() override { return issue && page < last; }
    void FirstPage() override { log << QStringLiteral("first"); }
    void PrevPage() override { log << QStringLiteral("prev"); }
    void NextPage() override { log << QStringLiteral("next"); }
    void LastPage() override { log << QStringLiteral("last"); }
    bool issue = false;
    int page = 1;
    int last = 3;
    QStringList log;
};

/// Puts back the program-wide state a test of the application may leave behind: the results
/// window closed, no current results, no word index loaded, no browse request or selection, no
/// plug-ins, no page object, no CD-ROM drives, the default view command, the silent help and
/// prompt.
void ResetProgramState();

/// The program-wide state of a test of the application object. A test class derives from it and
/// calls SetUpProgram from init() (a fresh catalogue and settings, recording help and prompt
/// installed) and TearDownProgram from cleanup() (the application goes, then everything it may
/// have left behind).
class AppFixture {
protected:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    void SetUpProgram();
    void TearDownProgram();

    std::unique_ptr<TestCatalogue> m_catalogue;
    MemoryRegistry m_registry;
    RecordingHelp m_help;
    RecordingPrompt m_prompt;
    std::unique_ptr<TScribApp> m_app;
};

/// The main frame's tests: the frame made on the fixture's settings, and its toolbar, menu items
/// and popup menus.
class FrameFixture : protected AppFixture {
protected:
    TSDIDecFrame *Make();
    ScribToolbar *Toolbar() const;
    QAction *Item(int id) const;
    QMenu *Popup(int index) const;
};
