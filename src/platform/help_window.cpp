/*
 * Shows help pages in one reusable top-level window. Requests for a context, the contents or a
 * file end in Open, which loads the page, places the window if it was hidden and brings it to the
 * front. Short help for a control appears as a popup instead, and falls back to the window when
 * there is no text for it. Clicked links are filtered before they reach Open.
 */
#include "help_window.h"

#include "help_topics.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    InitHelpResources();
    setWindowTitle(tr("Scrib Help"));
    resize(kWidth, kHeight);

    m_browser = new QTextBrowser(this);
    // Links are followed by hand: only help pages and local files, never the network.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // A relative link is resolved against the current page first, so that its scheme can be
    // tested: "search.html" on qrc:/help/contents.html becomes qrc:/help/search.html. Links with
    // other schemes are ignored.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        const QUrl url = m_browser->source().resolved(link);
        if (url.scheme() == QLatin1String("qrc") || url.isLocalFile())
            Open(url);
    });

    auto *contents = new QPushButton(tr("&Contents"), this);
    auto *back = new QPushButton(tr("&Back"), this);
    auto *forward = new QPushButton(tr("&Forward"), this);
    // There is no history yet; the browser's signals connected below enable the buttons once there
    // is.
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
    // AppHelp does not own the window and would keep a dangling pointer. Another Help installed in
    // the meantime is left alone.
    if (&AppHelp() == this)
        SetAppHelp(nullptr);
}

void HelpWindow::PlaceOnScreen()
{
    // Beside the window the user works in, else centred, and always inside the screen's free
    // area (a window manager's own choice can leave part of it below the screen's edge).
    const QWidget *beside = QApplication::activeWindow();
    if (beside == this)
        beside = nullptr;
    const QScreen *screen = beside ? beside->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The title bar and borders, known once the window manager framed the window.
    QSize frame = frameGeometry().size() - size();
    // An unframed window has equal inner and outer sizes, so the difference is zero. The
    // allowances then give a frame of 16 by 48, and a full-size window takes 576 by 648.
    if (frame.isNull() || frame.width() < 0 || frame.height() < 0)
        frame = QSize(2 * kFrameAllowance, 2 * kFrameAllowance + kTitleAllowance);
    const QSize inner = QSize(kWidth, kHeight).boundedTo(room.size() - frame);
    resize(inner);
    const QSize outer = inner + frame;
    QPoint at = room.center() - QPoint(outer.width() / 2, outer.height() / 2);
    if (beside) {
        const QRect b = beside->frameGeometry();
        // QRect::right() is the last column inside, hence the + 1. On a screen 1920 wide, a window
        // ending at column 899 leaves room, as 900 + 576 is within 1920, and help starts at 900.
        // If neither side fits, the centred position stays.
        if (b.right() + 1 + outer.width() <= room.right() + 1)
            at = QPoint(b.right() + 1, b.top());
        else if (b.left() - outer.width() >= room.left())
            at = QPoint(b.left() - outer.width(), b.top());
    }
    // std::clamp needs its lower bound not above the upper one; this holds because `inner` was
    // limited to the room less the frame.
    at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - outer.width()));
    at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - outer.height()));
    move(at);
}

void HelpWindow::Open(const QUrl &url)
{
    m_browser->setSource(url);
    // A window already open keeps the place and size the user gave it.
    if (!isVisible())
        PlaceOnScreen();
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
    // Context 1202 has a page but no anchor, so its page opens in the window; an unknown number
    // such as 210 ends at the contents.
    if (html.isEmpty())
        ShowContext(context);
    else
        QWhatsThis::showText(globalPos, html);
}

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
