#pragma once
// The two rules for finding the disc of a year and asking for it when it is missing. Page
// display asks only for discs the user owns; printing asks for any disc. Both ask only while
// "PromptCD" (current user, 1 when missing) is on, with "Insert the CD-ROM labeled:\r\n%s"
// and OK/Cancel: OK looks again, Cancel gives up. A found drive becomes the current CD-ROM drive
// of the program-wide list.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class CdDriveList;
class Prompt;
class Publication;
class Registry;
class Volumes;

/// The prompt's text for a disc label.
QString InsertDiscText(const QString &label);

/// Whether "PromptCD" is on.
bool PromptForDiscs(const Registry &registry);

struct DiscLookup {
    const Registry &registry;
    const Volumes &volumes;
    Prompt &prompt;
    /// Called with true before each search of the drives and with false after (wait cursor).
    std::function<void(bool searching)> busy = {};
    /// The drives searched; null: the program-wide list (CdDrives()).
    CdDriveList *drives = nullptr;
};

/// Page display, for `year` of `pub`: the drive root to build the page path from, or none when
/// no path is to be built. With prompting off this is the current drive whether the disc was
/// found or not (none only when there is no drive at all); with prompting on it is the drive
/// holding the disc, asked for while the disc is owned.
std::optional<QString> DriveForDisplay(Publication &pub, std::int32_t year, const DiscLookup &lookup);

/// Printing, for the disc `label`: true when printing may go on (the disc was found, or
/// prompting is off), false after Cancel. Pages are then printed from the current drive. No
/// label (a year on no disc): no drive holds it and nobody is asked; true only with prompting off.
bool FindDiscForPrinting(const std::optional<QString> &label, const DiscLookup &lookup);
/// Printing, for `year` of `pub`: the drive root to print from, or none after Cancel (or
/// without any drive). The owned flag is not consulted.
std::optional<QString> DriveForPrinting(Publication &pub, std::int32_t year, const DiscLookup &lookup);
