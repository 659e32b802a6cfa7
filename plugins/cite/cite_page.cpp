/*
 * Builds the page that shows a record in three citation forms and copies each one to the
 * clipboard. MakeCiteTexts produces the texts, Show stores them in m_texts and fills the read-only
 * edits, and each button copies its own field of m_texts. A row is tied to its field by a member
 * pointer, so AddRow serves all three forms.
 */
#include "cite_page.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

CiteTexts MakeCiteTexts(const std::optional<CiteRecord> &record, const QString &citationLine)
{
    if (!record)
        return {};
    return { citationLine, QString::fromStdString(RisText(*record)), QString::fromStdString(BibTeXText(*record)) };
}

CitePage::CitePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CitePage"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    m_citation = AddRow(QStringLiteral("Citation:"), QStringLiteral("Copy &citation"), 3, &CiteTexts::citation);
    m_ris = AddRow(QStringLiteral("RIS:"), QStringLiteral("Copy &RIS"), 8, &CiteTexts::ris);
    m_bibtex = AddRow(QStringLiteral("BibTeX:"), QStringLiteral("Copy Bib&TeX"), 8, &CiteTexts::bibtex);
    // Must follow the three AddRow calls, because Show uses the widgets they return.
    Show({});
}

CitePage::Row CitePage::AddRow(const QString &label, const QString &button, int lines, QString CiteTexts::*field)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // Qt counts one row even in an empty grid, so the first row added gets index 1 and the later
    // ones follow below it.
    const int row = grid->rowCount();
    auto *caption = new QLabel(label, this);
    auto *text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMinimumHeight(text->fontMetrics().lineSpacing() * lines);
    QString name = label;
    // Drops the colon of the label, so "RIS:" becomes the name "RIS".
    name.chop(1);
    text->setAccessibleName(name);
    caption->setBuddy(text);
    auto *copy = new QPushButton(button, this);
    copy->setToolTip(QStringLiteral("Put the %1 text on the clipboard").arg(name));
    // The field is read at the time of the click, so the button copies what the latest Show
    // stored.
    connect(copy, &QPushButton::clicked, this, [this, field] { QApplication::clipboard()->setText(m_texts.*field); });
    grid->addWidget(caption, row, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(text, row, 1);
    grid->addWidget(copy, row, 2, Qt::AlignTop);
    return { text, copy };
}

void CitePage::Show(const CiteTexts &texts)
{
    m_texts = texts;
    for (const auto &[row, value] : { std::pair { m_citation, texts.citation }, std::pair { m_ris, texts.ris },
             std::pair { m_bibtex, texts.bibtex } }) {
        row.text->setPlainText(value);
        row.copy->setEnabled(!value.isEmpty());
    }
}
