#pragma once
// CitePage: the "Cite" tab: the current result as Scrib's citation line, as RIS and as BibTeX,
// each with a Copy button. Empty (and the buttons disabled) without a current result.

#include "cite_formats.h"

#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QPushButton;

struct CiteTexts {
    QString citation;
    QString ris;
    QString bibtex;
};

/// The three texts of `record` (none: all empty).
CiteTexts MakeCiteTexts(const std::optional<CiteRecord> &record, const QString &citationLine);

class CitePage : public QWidget {
    Q_OBJECT
public:
    explicit CitePage(QWidget *parent);
    void Show(const CiteTexts &texts);

private:
    struct Row {
        QPlainTextEdit *text;
        QPushButton *copy;
    };
    Row AddRow(const QString &label, const QString &button, int lines, QString CiteTexts::*text);

    Row m_citation {};
    Row m_ris {};
    Row m_bibtex {};
    CiteTexts m_texts; // as made: the edits show RIS's CR LF as plain line breaks
};
