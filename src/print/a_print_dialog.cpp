/*
 * Builds the print dialog from a printer, a range and a copies group, and turns the user's choice
 * into a page range and printer settings. The constructor calls the three Make functions, which
 * create the widgets that the slots and accept() read later. Signals keep the printer details, the
 * collation picture and the Pages button in step with the input. Paper and orientation go into
 * m_setup as soon as the page setup dialog is accepted; the other settings follow in accept(),
 * once the range has been found valid.
 */
#include "a_print_dialog.h"

#include "a_printout.h"
#include "dialog_units.h"
#include "page_dialog_edit.h"
#include "page_setup_dialog.h"
#include "part.h"
#include "prompt.h"
#include "rec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString StateText(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle:
        return QStringLiteral("Ready");
    case QPrinter::Active:
        return QStringLiteral("Printing");
    case QPrinter::Aborted:
        return QStringLiteral("Aborted");
    case QPrinter::Error:
        return QStringLiteral("Error");
    }
    // Reached only for a value outside the four cases; the status line is then blank.
    return QString();
}

// The collation picture: three sheets per copy in order (collated), or each sheet's copies
// together.
QPixmap CollationPicture(bool collate)
{
    QPixmap pixmap(84, 36);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Two stacks, each drawn from its bottom sheet up, a sheet a little right of and below the
    // one under it; each number sits in the strip the next sheet leaves free.
    const int stacks[2][2][3] = { { { 3, 2, 1 }, { 3, 2, 1 } }, { { 2, 1, 1 }, { 3, 3, 2 } } };
    for (int stack = 0; stack < 2; ++stack)
        for (int k = 0; k < 3; ++k) {
            // Each sheet lies 9 pixels right of and 4 below the one before, and the second stack
            // starts at 44. Its last sheet (k = 2) is therefore at x = 44 + 18 = 62, y = 8.
            const int x = stack * 44 + k * 9;
            const int y = k * 4;
            const QRect sheet(x, y, 22, 26);
            p.fillRect(sheet, Qt::white);
            p.setPen(Qt::black);
            p.drawRect(sheet);
            // The last sheet drawn is on top, so the table reads backwards: collated, both stacks
            // show 1, 2, 3 from the top; otherwise they show 1, 1, 2 and 2, 3, 3, which is two
            // copies of three pages with equal pages together.
            p.drawText(QRect(x + 1, y + 1, 8, 12), Qt::AlignCenter, QString::number(stacks[collate ? 0 : 1][stack][k]));
        }
    return pixmap;
}

} // namespace

APrintDialog::APrintDialog(APrintout *printout, std::int32_t current, PrinterSetup &setup, QWidget *parent)
    : QDialog(parent)
    , m_printout(printout)
    , m_current(current)
    , m_setup(setup)
{
    setObjectName(QStringLiteral("CustomPrint"));
    setWindowTitle(QStringLiteral("Print"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakePrinterGroup());
    auto *lower = new QHBoxLayout;
    lower->addWidget(MakeRangeGroup(), 1);
    lower->addWidget(MakeCopiesGroup(), 1);
    layout->addLayout(lower);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
    // Enter means OK wherever the focus is; Properties opens only when pressed.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    // The button box closes nothing itself. OK runs the accept() below, which can refuse and leave
    // the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &APrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &APrintDialog::reject);
    layout->addWidget(buttons);
    // The dialog units give a minimum: expandedTo takes the larger width and the larger height, so
    // a layout that needs more room gets it.
    resize(DialogUnitsToPixels(font(), 288, 188).expandedTo(sizeHint()));
    // The focus starts on the chosen range.
    (m_article->isChecked() ? m_article : m_pages)->setFocus();
}

QWidget *APrintDialog::MakePrinterGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Printer"), this);
    SetControlId(group, 1075);
    auto *grid = new QGridLayout(group);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), group);
    SetControlId(nameLabel, 1093);
    m_printerList = new QComboBox(group);
    SetControlId(m_printerList, 1139);
    m_printerList->setAccessibleName(QStringLiteral("Name"));
    nameLabel->setBuddy(m_printerList);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    m_printerList->addItems(printers);
    // An empty name in the setup stands for the system's default printer. A name that is not in
    // the list leaves the combo box on its first entry, which addItems selected.
    const QString chosen = m_setup.printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_setup.printerName;
    if (const auto at = printers.indexOf(chosen); at >= 0)
        m_printerList->setCurrentIndex(int(at));
    auto *properties = new QPushButton(QStringLiteral("&Properties"), group);
    SetControlId(properties, 1025);
    properties->setAutoDefault(false);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_printerList, 0, 1);
    grid->addWidget(properties, 0, 2);

    // Each row carries the address of the member that receives its text label, so the loop below
    // sets m_status, m_type, m_where and m_comment. ShowPrinterDetails needs all four.
    struct Line {
        const char *caption;
        int captionId;
        int textId;
        QLabel **text;
    };
    const Line lines[] = {
        { "Status:", 1095, 1099, &m_status },
        { "Type:", 1094, 1098, &m_type },
        { "Where:", 1097, 1101, &m_where },
        { "Comment:", 1096, 1100, &m_comment },
    };
    int row = 1;
    for (const Line &line : lines) {
        auto *caption = new QLabel(QString::fromLatin1(line.caption), group);
        SetControlId(caption, line.captionId);
        *line.text = new QLabel(group);
        SetControlId(*line.text, line.textId);
        (*line.text)->setAccessibleName(caption->text().chopped(1));
        grid->addWidget(caption, row, 0);
        grid->addWidget(*line.text, row, 1, 1, 2);
        ++row;
    }
    m_toFile = new QCheckBox(QStringLiteral("Print to fi&le"), group);
    SetControlId(m_toFile, 1040);
    // accept() reads the tick even when the box is disabled, so without printers m_setup.toFile
    // becomes true whatever it was before.
    m_toFile->setChecked(m_setup.toFile || printers.isEmpty());
    // Without a printer a PDF file is the only place a job can go.
    m_toFile->setEnabled(!printers.isEmpty());
    m_printerList->setEnabled(!printers.isEmpty());
    grid->addWidget(m_toFile, row, 2, Qt::AlignRight);

    // Connected only now: setCurrentIndex above could otherwise run ShowPrinterDetails before
    // m_toFile and the text labels exist. The direct call at the end fills the lines for the first
    // time.
    connect(m_printerList, &QComboBox::currentIndexChanged, this, &APrintDialog::ShowPrinterDetails);
    connect(m_toFile, &QCheckBox::toggled, this, &APrintDialog::ShowPrinterDetails);
    connect(properties, &QPushButton::clicked, this, [this] {
        // The page setup dialog gets a copy with the printer and file choice as they stand on
        // screen, which m_setup does not hold before accept(). Only paper and orientation are
        // taken back, at once and not at this dialog's OK.
        PrinterSetup trial = m_setup;
        trial.printerName = m_printerList->currentText();
        trial.toFile = m_toFile->isChecked();
        APageSetupDialog dialog(trial, this);
        if (dialog.exec() == QDialog::Accepted) {
            m_setup.paper = trial.paper;
            m_setup.orientation = trial.orientation;
        }
    });
    ShowPrinterDetails();
    return group;
}

// Fills the four lines from the current tick and list entry. Printing to a file returns early,
// without looking up a printer.
void APrintDialog::ShowPrinterDetails()
{
    if (m_toFile->isChecked()) {
        m_status->setText(QStringLiteral("Ready"));
        m_type->setText(QStringLiteral("PDF file"));
        m_where->setText(m_setup.fileName.isEmpty() ? QStringLiteral("a file chosen after OK") : m_setup.fileName);
        m_comment->clear();
        return;
    }
    // A name that matches no printer gives a null info; its status is left blank instead of being
    // put into words by StateText.
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_printerList->currentText());
    m_status->setText(info.isNull() ? QString() : StateText(info.state()));
    m_type->setText(info.makeAndModel());
    m_where->setText(info.location());
    m_comment->setText(info.description());
}

QWidget *APrintDialog::MakeRangeGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Print range"), this);
    SetControlId(group, 1072);
    auto *grid = new QGridLayout(group);
    // The four radio buttons share one parent, which makes them exclusive: checking one unchecks
    // the others. ChoosePages and accept() rely on that.
    m_article = new QRadioButton(QStringLiteral("A&rticle"), group);
    SetControlId(m_article, 1057);
    m_currentPage = new QRadioButton(QStringLiteral("&Current page"), group);
    SetControlId(m_currentPage, 1059);
    m_pages = new QRadioButton(QStringLiteral("Pa&ges"), group);
    SetControlId(m_pages, 1058);
    m_all = new QRadioButton(QStringLiteral("&All"), group);
    SetControlId(m_all, 1056);
    auto *fromLabel = new QLabel(QStringLiteral("&from:"), group);
    SetControlId(fromLabel, 1089);
    m_fromEdit = new QLineEdit(group);
    SetControlId(m_fromEdit, 1152);
    m_fromEdit->setAccessibleName(QStringLiteral("from"));
    fromLabel->setBuddy(m_fromEdit);
    auto *toLabel = new QLabel(QStringLiteral("&to:"), group);
    SetControlId(toLabel, 1090);
    m_toEdit = new QLineEdit(group);
    SetControlId(m_toEdit, 1153);
    m_toEdit->setAccessibleName(QStringLiteral("to"));
    toLabel->setBuddy(m_toEdit);
    // The first field is at least 26 dialog units wide and grows if "Cover99" is wider in its
    // font; the second copies the result.
    const int editWidth = DialogUnitsToPixels(font(), 26, 0).width();
    m_fromEdit->setFixedWidth(
        std::max(editWidth, m_fromEdit->fontMetrics().horizontalAdvance(QLatin1String("Cover99"))));
    m_toEdit->setFixedWidth(m_fromEdit->width());

    grid->addWidget(m_article, 0, 0, 1, 5);
    grid->addWidget(m_currentPage, 1, 0, 1, 5);
    grid->addWidget(m_pages, 2, 0);
    grid->addWidget(fromLabel, 2, 1);
    grid->addWidget(m_fromEdit, 2, 2);
    grid->addWidget(toLabel, 2, 3);
    grid->addWidget(m_toEdit, 2, 4);
    grid->addWidget(m_all, 3, 0, 1, 5);
    // Tab would otherwise follow the order of creation and reach All before the two page fields,
    // which sit between Pages and All on screen.
    setTabOrder(m_article, m_currentPage);
    setTabOrder(m_currentPage, m_pages);
    setTabOrder(m_pages, m_fromEdit);
    setTabOrder(m_fromEdit, m_toEdit);
    setTabOrder(m_toEdit, m_all);

    // The range opens on the current page; the article choice when its first page is numbered.
    m_fromEdit->setText(QString::number(m_current));
    m_toEdit->setText(QString::number(m_current));
    const Rec *article = m_printout ? m_printout->Article() : nullptr;
    // The branch dereferences article, so it relies on HasNumberedFirstLabel answering false for
    // null, which is what it gets when there is no printout.
    if (HasNumberedFirstLabel(article)) {
        m_article->setChecked(true);
        m_article->setText(ArticleChoiceText(article->PageCount()));
    } else {
        m_pages->setChecked(true);
        m_article->setEnabled(false);
    }
    const Part *issue = m_printout ? &m_printout->Issue() : nullptr;
    // The fields get their first text before they are wrapped, and Changed is connected last, so
    // opening the dialog cannot run ChoosePages and take the check away from the article.
    m_fromField = new PageDialogEdit(m_fromEdit, issue, this);
    m_toField = new PageDialogEdit(m_toEdit, issue, this);
    connect(m_fromField, &PageDialogEdit::Changed, this, &APrintDialog::ChoosePages);
    connect(m_toField, &PageDialogEdit::Changed, this, &APrintDialog::ChoosePages);
    return group;
}

QWidget *APrintDialog::MakeCopiesGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Copies"), this);
    SetControlId(group, 1073);
    auto *grid = new QGridLayout(group);
    auto *label = new QLabel(QStringLiteral("Number of &copies:"), group);
    SetControlId(label, 1092);
    m_copies = new QSpinBox(group);
    SetControlId(m_copies, 1154);
    // The range has to come before the value: a spin box starts with 0 to 99 and would cut a
    // stored 150 to 99. A stored 0 or less becomes 1, and anything above 999 becomes 999.
    m_copies->setRange(1, 999);
    m_copies->setValue(std::max(1, m_setup.copies));
    m_copies->setAccessibleName(QStringLiteral("Number of copies"));
    label->setBuddy(m_copies);
    m_collatePicture = new QLabel(group);
    SetControlId(m_collatePicture, 1086);
    m_collatePicture->setAccessibleName(QStringLiteral("Collation"));
    m_collate = new QCheckBox(QStringLiteral("C&ollate"), group);
    SetControlId(m_collate, 1041);
    m_collate->setChecked(m_setup.collate);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_copies, 0, 1);
    grid->addWidget(m_collatePicture, 1, 0);
    grid->addWidget(m_collate, 1, 1);
    connect(m_collate, &QCheckBox::toggled, this, &APrintDialog::ShowCollation);
    // toggled fires only on a change, so the first picture has to be drawn by a direct call.
    ShowCollation();
    return group;
}

void APrintDialog::ShowCollation()
{
    m_collatePicture->setPixmap(CollationPicture(m_collate->isChecked()));
}

// Runs when either page field reports a change. accept() takes the choice from the buttons, so
// without this an edited page number would be passed on together with the earlier choice, such as
// All.
void APrintDialog::ChoosePages()
{
    m_pages->setChecked(true);
}

// Checks first and stores afterwards. With an unacceptable range it returns before m_choice,
// m_from, m_to and m_setup are touched, and the dialog stays open for another try.
void APrintDialog::accept()
{
    // m_pages is not passed: one of the four buttons is checked, so three false values mean Pages.
    const RangeChoice choice
        = ChoiceFromButtons(m_all->isChecked(), m_article->isChecked(), m_currentPage->isChecked());
    // The button moves to Pages, but choice was read before and still says CurrentPage, both for
    // AcceptedRange and for m_choice.
    if (choice == RangeChoice::CurrentPage)
        m_pages->setChecked(true);
    const Part *issue = m_printout ? &m_printout->Issue() : nullptr;
    const std::optional<OrdinalRange> range
        = AcceptedRange(choice, m_fromEdit->text(), m_toEdit->text(), issue, m_current);
    if (!range) {
        ShowMessage(
            QStringLiteral("Scrib"), QString::fromLatin1(kInvalidRangeText), PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    m_choice = choice;
    m_from = range->from;
    m_to = range->to;
    // From here the fields show the accepted range as plain numbers, replacing whatever text was
    // in them.
    m_fromField->SetTextQuietly(QString::number(m_from));
    m_toField->SetTextQuietly(QString::number(m_to));
    // With an empty printer list this stores an empty name, which MakePrinterGroup reads as the
    // default printer. Paper and orientation are missing here because the Properties handler has
    // already stored them.
    m_setup.printerName = m_printerList->currentText();
    m_setup.toFile = m_toFile->isChecked();
    m_setup.copies = m_copies->value();
    m_setup.collate = m_collate->isChecked();
    // Closes the dialog with the Accepted result; the qualified name is needed, since a plain
    // accept() would call this method again.
    QDialog::accept();
}
