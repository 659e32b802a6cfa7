#pragma once
// APageSetupDialog: Print Setup. The paper and its orientation for the chosen printer (or the
// PDF file); there are no margin fields, since every page is printed at its true size centred
// on the printable area.

#include "printer_setup.h"

#include <QDialog>

class QComboBox;
class QRadioButton;

class APageSetupDialog : public QDialog {
    Q_OBJECT
public:
    /// `setup` is written on OK.
    explicit APageSetupDialog(PrinterSetup &setup, QWidget *parent = nullptr);

    QComboBox *PaperList() const { return m_paper; }
    QRadioButton *Landscape() const { return m_landscape; }

public slots:
    void accept() override;

private:
    PrinterSetup &m_setup;
    QList<QPageSize> m_sizes;
    QComboBox *m_paper;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
};
