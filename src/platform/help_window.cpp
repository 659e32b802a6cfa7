/*
 * Shows help pages in a text browser with its own history. The calls that open a page work out a
 * URL and pass it to Open, which loads it and brings the window to the front. Short help for a
 * control appears as a popup instead, with the window as fallback. The window does not install
 * itself as the program's help, but its destructor uninstalls it.
 */
#include "help_window.h"

#include "help_topics.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWhatsThis>

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // Comes first so that the pages are registered before one is loaded.
    InitHelpResources();
    setWindowTitle(tr("Scrib Help"));
    resize(560, 600);

    m_browser = new QTextBrowser(this);
    // Links are followed by hand: only help pages and local files, never the network.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        // Links in the pages may be relative: search.html#t201 on qrc:/help/contents.html becomes
        // qrc:/help/search.html#t201. The scheme can be judged only after this.
        const QUrl url = m_browser->source().resolved(link);
        if (url.scheme() == QLatin1String("qrc") || url.isLocalFile())
            Open(url);
    });

    auto *contents = new QPushButton(tr("&Contents"), this);
    auto *back = new QPushButton(tr("&Back"), this);
    auto *forward = new QPushButton(tr("&Forward"), this);
    // There is no history yet; the browser's signals connected below switch both buttons from here
    // on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::ShowContents);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
}

HelpWindow::~HelpWindow()
{
    // Otherwise AppHelp would return a destroyed object. If another help has been installed since,
    // it is left in place.
    if (&AppHelp() == this)
        SetAppHelp(nullptr);
}

void HelpWindow::Open(const QUrl &url)
{
    m_browser->setSource(url);
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowContext(int context)
{
    Open(HelpUrl(context));
}

void HelpWindow::ShowContents()
{
    Open(HelpContentsUrl());
}

void HelpWindow::ShowHelpOnHelp()
{
    Open(HelpOnHelpUrl());
}

void HelpWindow::ShowControlHelp(int context, const QPoint &globalPos)
{
    const HelpTopic *topic = FindHelpTopic(context);
    const QString html = topic ? HelpTopicHtml(*topic) : QString();
    // Empty for an unknown number, which opens the contents, and for a topic without a block: 1202
    // opens the top of search.html.
    if (html.isEmpty())
        ShowContext(context);
    else
        QWhatsThis::showText(globalPos, html);
}

// A folder counts as missing too. The path is made absolute so that relative links inside the file
// can be resolved.
void HelpWindow::ShowFile(const QString &path)
{
    // A missing publication help file is not reported.
    if (QFileInfo(path).isFile())
        Open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void HelpWindow::Quit()
{
    close();
}

QUrl HelpWindow::CurrentUrl() const
{
    return m_browser->source();
}
