#pragma once
// A small archive to print from, written in code: publication MAG ("Monthly Antenna
// Gazette", no publisher line) with the disc MAG_1995 holding issue 1995/1 of eight pages
// (C1, C2, 1-6), each a bilevel test page of 600 x 750 pixels at 100 dpi (6 x 7.5 in).

#include "master_writer.h"
#include "print_discs.h"
#include "print_messages.h"
#include "test_pages.h"

#include <string>
#include <vector>

class Part;
class Publication;

inline constexpr TestPageSpec kPrintTestPage { 600, 750, 100.0F, 4 };

/// Records: 1 "A Yagi" on pages 2-3, 5 (ordinals 4, 5, 7); 2 "On the cover" starting on an
/// unnumbered label; 3 "Lost page" on page 2 and page 9, which the issue does not have.
MasterSpec PrintSpec();

struct PrintArchive {
    std::string db; ///< the database folder (MAG.DAT)
    std::string discs; ///< the folder whose subfolder MAG_1995 is the disc
    std::string disc; ///< the disc folder, a drive root
    /// The image file of an ordinal of issue 1995/1.
    std::string PagePath(int ordinal) const;
};

/// Writes the archive under `root`; pages of the ordinals in `skip` are left out.
PrintArchive WritePrintArchive(const std::string &root, std::initializer_list<int> skip = {});

/// The archive's database opened as the program's catalogue while it lives (cleared after).
class OpenedPrintArchive {
public:
    explicit OpenedPrintArchive(const PrintArchive &archive);
    ~OpenedPrintArchive();
    OpenedPrintArchive(const OpenedPrintArchive &) = delete;
    OpenedPrintArchive &operator=(const OpenedPrintArchive &) = delete;
    Publication &pub;
    const Part *issue = nullptr; ///< 1995/1
};

/// A disc that is always there, at `root`; nobody is asked for it.
class FixedPrintDisc final : public PrintDiscs {
public:
    explicit FixedPrintDisc(std::string root)
        : m_root(std::move(root))
    {
    }
    bool FindDiscForPrinting(const std::optional<std::string> &) override { return true; }
    std::optional<std::string> PrintRoot() const override { return m_root; }

private:
    std::string m_root;
};

/// The printout's messages, kept in order.
class RecordingPrintMessages final : public PrintMessages {
public:
    void Show(const std::string &text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};
