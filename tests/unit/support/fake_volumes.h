#pragma once
// Drives for tests: roots and labels set by the test, every look at a label counted (and
// reported to `onLook`, so a test can insert a disc between two looks). A root without a label
// cannot be read, as an empty drive.

#include "volumes.h"

#include <QMap>

#include <functional>

class FakeVolumes final : public Volumes {
public:
    QStringList CdRomRoots() const override { return cdRoots; }
    /// The CD-ROM roots unless the test gives others.
    QStringList AllRoots() const override { return allRoots.isEmpty() ? cdRoots : allRoots; }
    std::optional<QString> VolumeLabel(const QString &root) const override
    {
        ++labelReads;
        if (onLook)
            onLook(labelReads);
        const auto it = labels.find(root);
        return it == labels.end() ? std::nullopt : std::optional<QString>(*it);
    }

    QStringList cdRoots;
    QStringList allRoots;
    mutable QMap<QString, QString> labels;
    mutable int labelReads = 0;
    std::function<void(int reads)> onLook;
};
