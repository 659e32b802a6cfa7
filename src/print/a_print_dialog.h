#pragma once
// APrintDialog: the program's print dialog ("CustomPrint", caption "Print"): the printer with
// its status, type, place and comment, "Print to fi&le" (a PDF file), the four range choices
// "A&rticle", "&Current page", "Pa&ges" and "&All" with from/to fields that take page labels,
// and the copies. OK checks the range ("Invalid page range selected") and leaves the choice
// and the issue ordinals to print in Choice(), From() and To().

#include "print_range.h"
#include "printer_setup.h"

#include <QDialog>

#include <cstdint>

class APrintout;
class PageDialogEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class APrintDialog : public QDialog {
    Q_OBJECT
public:
    /// `printout` may be null (the range fields then take plain numbers). `setup` is read now
    /// and written on OK.
    APrintDialog(APrintout *printout, std::int32_t current, PrinterSetup &setup, QWidget *parent = nullptr);

    RangeChoice Choice() const { return m_choice; }
    std::int32_t From() const { return m_from; }
    std::int32_t To() const { return m_to; }

    QRadioButton *ArticleButton() const { return m_article; }
    QRadioButton *CurrentButton() const { return m_currentPage; }
    QRadioButton *PagesButton() const { return m_pages; }
    QRadioButton *AllButton() const { return m_all; }
    QLineEdit *FromEdit() const { return m_fromEdit; }
    QLineEdit *ToEdit() const { return m_toEdit; }
    QComboBox *PrinterList() const { return m_printerList; }
    QCheckBox *PrintToFile() const { return m_toFile; }
    QSpinBox *Copies() const { return m_copies; }

public slots:
    void accept() override;

private:
    QWidget *MakePrinterGroup();
    QWidget *MakeRangeGroup();
    QWidget *MakeCopiesGroup();
    void ShowPrinterDetails();
    void ChoosePages();
    void ShowCollation();

    APrintout *m_printout;
    std::int32_t m_current;
    PrinterSetup &m_setup;
    RangeChoice m_choice = RangeChoice::Pages;
    std::int32_t m_from = 0;
    std::int32_t m_to = 0;

    QComboBox *m_printerList = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_where = nullptr;
    QLabel *m_comment = nullptr;
    QCheckBox *m_toFile = nullptr;
    QRadioButton *m_article = nullptr;
    QRadioButton *m_currentPage = nullptr;
    QRadioButton *m_pages = nullptr;
    QRadioButton *m_all = nullptr;
    QLineEdit *m_fromEdit = nullptr;
    QLineEdit *m_toEdit = nullptr;
    PageDialogEdit *m_fromField = nullptr;
    PageDialogEdit *m_toField = nullptr;
    QSpinBox *m_copies = nullptr;
    QCheckBox *m_collate = nullptr;
    QLabel *m_collatePicture = nullptr;
};
