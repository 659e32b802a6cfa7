#pragma once
// TScribAboutDlg: the modal "About Scrib" box (command 2009): the product name and version and
// the legal notice from the version information, an optional special-build note, and the
// acknowledgement the TIFF and JPEG libraries' licences ask for.

#include <QDialog>
#include <QString>

class TProjectRCVersion;

namespace AboutControl {
inline constexpr int Version = 22001;
inline constexpr int LegalNotice = 22002;
inline constexpr int SpecialBuild = 22003;
inline constexpr int Acknowledgement = 104;
inline constexpr int Ok = 1;
} // namespace AboutControl

/// The five lines (CR LF between them) of the image libraries' acknowledgement.
QString LibraryAcknowledgement();

class TScribAboutDlg : public QDialog {
    Q_OBJECT
public:
    TScribAboutDlg(QWidget *parent, const TProjectRCVersion &version);
};
