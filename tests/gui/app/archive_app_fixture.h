#pragma once
// The main window over a small archive: MAG's March and April 1995, eight pages each, on a disc
// folder that the fake volumes offer as "MAG_1995", with a page-text index of the pages a test
// gives. The tests of hits, of the views that follow the current result and of the page view in
// use share it.

#include "fake_volumes.h"
#include "master_writer.h"
#include "page_text_writer.h"
#include "shell_fixture.h"

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

class DocumentWindow;
class Publication;
class TSDIDecFrame;

/// MAG with March and April 1995 of eight pages each (labels 1-8) and three articles: Yagi beam
/// on March 2-5, Quad loops on March 6-8, Dipole notes on April 3. Their search order is neither
/// the title order nor the author order.
MasterSpec EightPageMagSpec();

/// A stored page of 1995 whose words are those of `text`, one box each down the page.
StoredPage WordsDownThePage(int month, int ordinal, int width, int height, const std::string &text);

class ArchiveAppFixture : protected AppFixture {
protected:
    /// From initTestCase: writes the sixteen pages (`width` x `height`) and offers the disc.
    /// False when the folder could not be made.
    bool WriteDiscs(int width, int height);
    /// From init: the program set up, MAG written from `spec` (its 1995 disc present) with its
    /// w2r.bin and the page-text index of `pages`, and the main window made, not yet shown (a test shows it as it needs
    /// and then clears the browse request that showing may leave).
    TSDIDecFrame *StartApp(const MasterSpec &spec, const std::vector<StoredPage> &pages);

    DocumentWindow *Document() const;
    /// The file name of the page shown.
    QString Shown() const;
    /// Whether the View menu's command is enabled, after the menu was brought up to date.
    bool Enabled(int command);
    /// Makes a search of the text in the pages current, as the Search tab does.
    void SearchText(const std::string &text);

    Publication *m_mag = nullptr;

private:
    QTemporaryDir m_discs;
    FakeVolumes m_volumes;
};
