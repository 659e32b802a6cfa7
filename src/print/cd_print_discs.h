#pragma once
// CdPrintDiscs: the viewer's printing rule over the program's CD-ROM drive list. "PromptCD" is
// read on every attempt; with 0 printing goes on with the current drive whatever was found;
// otherwise the user is asked to insert the disc until it is found or they cancel. Whether the
// disc is owned does not matter here.

#include "print_discs.h"

class CdDriveList;
class Prompt;
class Registry;
class Volumes;

class CdPrintDiscs final : public PrintDiscs {
public:
    CdPrintDiscs(CdDriveList &drives, const Volumes &volumes, const Registry &registry, Prompt &prompt);

    bool FindDiscForPrinting(const std::optional<std::string> &label) override;
    std::optional<std::string> PrintRoot() const override;

private:
    CdDriveList &m_drives;
    const Volumes &m_volumes;
    const Registry &m_registry;
    Prompt &m_prompt;
};
