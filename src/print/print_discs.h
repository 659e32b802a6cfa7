#pragma once
// PrintDiscs: how a print job finds the disc of the printed issue and where its page files
// are. CdPrintDiscs is the viewer's rule over the program's CD-ROM drive list: "PromptCD" is
// read on every attempt; with 0 printing goes on with the current drive whatever was found;
// otherwise the user is asked to insert the disc until it is found or they cancel. Whether the
// disc is owned does not matter here.

#include <QString>

#include <optional>

class CdDriveList;
class Prompt;
class Registry;
class Volumes;

class PrintDiscs {
public:
    virtual ~PrintDiscs() = default;
    /// Finds the drive holding the disc labelled `label`; false when nothing may be printed
    /// (the user cancelled without the disc).
    virtual bool FindDiscForPrinting(const QString &label) = 0;
    /// The root page paths are formed from (the current CD-ROM drive), or none: the page path
    /// is then the image file's relative name alone.
    virtual std::optional<QString> PrintRoot() const = 0;
};

class CdPrintDiscs final : public PrintDiscs {
public:
    CdPrintDiscs(CdDriveList &drives, const Volumes &volumes, const Registry &registry, Prompt &prompt);

    bool FindDiscForPrinting(const QString &label) override;
    std::optional<QString> PrintRoot() const override;

private:
    CdDriveList &m_drives;
    const Volumes &m_volumes;
    const Registry &m_registry;
    Prompt &m_prompt;
};
