/*
 * Builds the modal about box from fixed texts and the strings the version reader gives. The
 * constructor makes the labels, fills those whose string exists, and then lays them out from top
 * to bottom. A missing string is no error: its label stays in place with the text it was made
 * with.
 */
#include "scrib_about_dlg.h"

#include "dialog_units.h"
#include "project_rc_version.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Makes a wrapping label owned by `parent`. An id of 0 or less, as the product line passes, leaves
// the label without a control id. Plain text format keeps Qt from reading markup characters in a
// version string as rich text.
QLabel *Text(const QString &text, int id, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(true);
    if (id > 0)
        SetControlId(label, id);
    return label;
}
} // namespace

QString LibraryAcknowledgement()
{
    // The notices libtiff's and libjpeg's licences ask a program to carry.
    return QStringLiteral("TIFF support: Copyright (c) 1988-1997 Sam Leffler,\r\n"
                          "Copyright (c) 1991-1997 Silicon Graphics, Inc.\r\n"
                          "\r\n"
                          "This software is based in part on the work of\r\n"
                          "the Independent JPEG Group.");
}

TScribAboutDlg::TScribAboutDlg(QWidget *parent, const TProjectRCVersion &version)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TScribAboutDlg"));
    setWindowTitle(QStringLiteral("About Scrib"));
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/scrib.svg")).pixmap(32, 32));
    icon->setAccessibleName(QStringLiteral("Scrib icon"));
    auto *product = Text(QStringLiteral("VELD Document Viewer"), -1, Qt::AlignHCenter, this);
    auto *versionText = Text(QStringLiteral("Version"), AboutControl::Version, Qt::AlignHCenter, this);
    auto *legal = Text(QString(), AboutControl::LegalNotice, Qt::AlignHCenter, this);
    auto *special = Text(QString(), AboutControl::SpecialBuild, Qt::AlignRight, this);
    auto *thanks = Text(QString(), AboutControl::Acknowledgement, Qt::AlignHCenter, this);

    const auto name = version.ProductName();
    const auto number = version.ProductVersion();
    // Both strings are needed; with one missing the label keeps the single word it was made with.
    if (name && number) {
        // The label's own word goes between name and number, so "Scrib" and "1.0" would give
        // "Scrib Version 1.0". The three-value arg fills all places in one pass, so a percent sign
        // in a value is not taken for a place.
        versionText->setText(
            QStringLiteral("%1 %2 %3")
                .arg(QString::fromStdString(*name), versionText->text().left(127), QString::fromStdString(*number)));
    }
    if (const auto notice = version.LegalCopyright())
        legal->setText(QString::fromStdString(*notice));
    if (const auto build = version.SpecialBuild())
        special->setText(QString::fromStdString(*build));
    thanks->setText(LibraryAcknowledgement());

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    SetControlId(ok, AboutControl::Ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(product, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(versionText);
    layout->addWidget(legal);
    layout->addWidget(special);
    layout->addWidget(thanks);
    layout->addStretch(1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The size is given in dialog units and worked out from the dialog's font, so a larger font
    // gets a larger minimum.
    setMinimumSize(DialogUnitsToPixels(font(), 204, 148));
}
