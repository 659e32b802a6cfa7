/*
 * Builds a dialog with a paper list and two orientation buttons from the given setup, and writes
 * the choice back into it on OK. Row i of the combo box stands for entry i of m_sizes, so both
 * must be filled in the same order; accept finds the chosen size by its row number. Cancel goes
 * through reject and leaves the setup as it was.
 */
#include "page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The sizes a PDF file (or a printer that names none) offers.
QList<QPageSize> StandardSizes()
{
    QList<QPageSize> sizes;
    for (const auto id : { QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive, QPageSize::A3,
             QPageSize::A4, QPageSize::A5, QPageSize::B5 })
        sizes.append(QPageSize(id));
    return sizes;
}

} // namespace

APageSetupDialog::APageSetupDialog(PrinterSetup &setup, QWidget *parent)
    : QDialog(parent)
    , m_setup(setup)
{
    setObjectName(QStringLiteral("PageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    // For file output no printer is asked, so the list stays empty here and the standard sizes
    // fill it.
    if (!setup.toFile)
        m_sizes = QPrinterInfo::printerInfo(setup.printerName).supportedPageSizes();
    if (m_sizes.isEmpty())
        m_sizes = StandardSizes();

    auto *layout = new QVBoxLayout(this);
    auto *paperGroup = new QGroupBox(QStringLiteral("Paper"), this);
    auto *form = new QFormLayout(paperGroup);
    m_paper = new QComboBox(paperGroup);
    m_paper->setAccessibleName(QStringLiteral("Size"));
    int chosen = -1;
    for (const QPageSize &size : m_sizes) {
        // Equivalent means the same dimensions even under another name. When several entries
        // match, the last one is selected.
        if (size.isEquivalentTo(setup.paper))
            chosen = m_paper->count();
        m_paper->addItem(size.name());
    }
    // The current paper is not in the list: it becomes the last entry of both lists, so that
    // opening the dialog and pressing OK does not change it.
    if (chosen < 0) {
        m_sizes.append(setup.paper);
        chosen = m_paper->count();
        m_paper->addItem(setup.paper.name());
    }
    m_paper->setCurrentIndex(chosen);
    auto *sizeLabel = new QLabel(QStringLiteral("Si&ze:"), paperGroup);
    sizeLabel->setBuddy(m_paper);
    form->addRow(sizeLabel, m_paper);
    layout->addWidget(paperGroup);

    auto *orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    auto *row = new QHBoxLayout(orientation);
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
    m_landscape = new QRadioButton(QStringLiteral("L&andscape"), orientation);
    (setup.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    row->addWidget(m_portrait);
    row->addWidget(m_landscape);
    layout->addWidget(orientation);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &APageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &APageSetupDialog::reject);
    layout->addWidget(buttons);
}

void APageSetupDialog::accept()
{
    const int at = m_paper->currentIndex();
    // The index is -1 when nothing is selected; the paper then stays as it was.
    if (at >= 0 && at < m_sizes.size())
        m_setup.paper = m_sizes[at];
    m_setup.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    QDialog::accept();
}
