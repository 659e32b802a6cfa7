#include "sdi_dec_frame.h"

#include "command_ids.h"
#include "frame_placement.h"
#include "main_menu.h"
#include "scrib_window.h"

#include "catalogue.h"
#include "database_directory.h"
#include "help.h"
#include "registry.h"
#include "registry_values.h"

#include "xmsg.h"
#include <QLayout>

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
std::array<QString, 10> g_publicationHelp;

unsigned ShowCommandOf(const QWidget *w)
{
    // A window can be minimized and maximized at once in Qt; minimized is tested first and wins.
    if (w->isMinimized())
        return ShowCommand::ShowMinimized;
    if (w->isMaximized())
        return ShowCommand::Maximized;
    return ShowCommand::Normal;
}
} // namespace

const std::array<QString, 10> &PublicationHelpFiles()
{
    return g_publicationHelp;
}

TSDIDecFrame::TSDIDecFrame(Registry &registry, TScribWindow *client, unsigned applicationShowCommand)
    : m_registry(registry)
    , m_pane(client ? client : new TScribWindow(nullptr))
{
    setObjectName(QString::fromLatin1(kWindowClass));
    setWindowTitle(QStringLiteral("Scrib"));
    setCentralWidget(m_pane);
    // The pane's minimum is cut to the screen before the placement is applied, so a small
    // screen (or a large scale) does not push the frame beyond it.
    if (layout())
        layout()->activate();
    m_pane->ApplyMinimumSize();

    const QRect work = WorkArea();
    const QString stored = registry.ReadSetting(RegistryValues::kMainWin).value_or(QString());
    // A rectangle saved at another scale (QT_SCALE_FACTOR, the screen's ratio) is converted.
    const std::uint32_t savedPercent = stored.isEmpty() ? 0 : registry.ReadSetting(RegistryValues::kMainWinScale);
    const double savedScale
        = savedPercent >= 25 && savedPercent <= 800 ? static_cast<double>(savedPercent) / ScalePercent() : 1.0;
    m_placement = RestorePlacement(stored.toStdString(), { work.x(), work.y(), work.width(), work.height() },
        work.width() * 3 / 4, work.height() * 3 / 4, applicationShowCommand, savedScale);
    // A size below the frame's minimum grows to it (title bar and borders allowed for, as the
    // window manager has not framed the window yet), and stays inside the work area: placed by
    // the smaller size, a centred frame would run below the screen once it grew.
    PlacementRect &r = m_placement.rect;
    // The menu bar, toolbar and status bar come after this constructor: about four text lines.
    const QSize bars(0, 4 * fontMetrics().height() + 16);
    const QSize leastClient = minimumSizeHint().expandedTo(m_pane->minimumSize() + bars);
    const QSize least
        = (leastClient + QSize(2 * kFrameAllowance, kTitleAllowance + 2 * kFrameAllowance)).boundedTo(work.size());
    // Only a rectangle that cannot hold the client grows: one that can keeps its exact size.
    const int grownWidth = r.width < leastClient.width() ? std::max(r.width, least.width()) : r.width;
    const int grownHeight = r.height < leastClient.height() ? std::max(r.height, least.height()) : r.height;
    r.left = std::clamp(r.left - (grownWidth - r.width) / 2, work.left(), work.left() + work.width() - grownWidth);
    r.top = std::clamp(r.top - (grownHeight - r.height) / 2, work.top(), work.top() + work.height() - grownHeight);
    r.width = grownWidth;
    r.height = grownHeight;
    PlaceFrame(this, QRect(r.left, r.top, r.width, r.height));
}

TSDIDecFrame::~TSDIDecFrame() = default;

QRect TSDIDecFrame::WorkArea() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TSDIDecFrame::ShowAsPlaced()
{
    switch (m_placement.showCommand) {
    case ShowCommand::Hide:
        break;
    case ShowCommand::Maximized:
        showMaximized();
        break;
    case ShowCommand::ShowMinimized:
    case ShowCommand::Minimize:
    case ShowCommand::ShowMinNoActive:
        showMinimized();
        break;
    default:
        show();
        break;
    }
}

QString TSDIDecFrame::PlacementText() const
{
    // The normal rectangle is paired with the present state, so a maximized frame still records
    // the size it returns to.
    const QRect r = NormalFrameRect(this);
    return QString::fromStdString(FormatMainWin({ r.x(), r.y(), r.width(), r.height() }, ShowCommandOf(this)));
}

void TSDIDecFrame::SavePlacement()
{
    m_registry.WriteSetting(RegistryValues::kMainWin, PlacementText());
    m_registry.WriteSetting(RegistryValues::kMainWinScale, static_cast<std::uint32_t>(ScalePercent()));
}

int TSDIDecFrame::ScalePercent() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? static_cast<int>(std::lround(s->devicePixelRatio() * 100)) : 100;
}

void TSDIDecFrame::closeEvent(QCloseEvent *event)
{
    const bool mayClose = m_pane->CanClose();
    m_closing = true;
    SavePlacement(); // whatever the answer
    if (mayClose) {
        event->accept();
        emit CloseAllowed();
    } else {
        m_closing = false; // the program goes on
        event->ignore();
    }
}

void TSDIDecFrame::AddPublicationHelpEntries(MainMenu &menu)
{
    // Emptied first, so that a repeated call leaves no paths of an earlier run.
    g_publicationHelp = {};
    int i = 0;
    for (auto &pub : Catalogue::Instance()) {
        QString shortName;
        try {
            shortName = QString::fromStdString(pub->ShortName());
        } catch (const xmsg &) {
            continue; // an unreadable file has been reported at start-up
        }
        const QString path = PublicationHelpPath(QString::fromStdString(DatabaseDirectory()), shortName);
        if (!QFileInfo(path).isFile())
            continue;
        if (i == Cmd::PublicationHelpCount)
            break;
        // The slot and the menu entry share i, which counts only publications with a help file. If
        // the second of three has none, the third gets slot 1 and command 2101.
        g_publicationHelp[static_cast<std::size_t>(i)] = path;
        menu.InsertPublicationHelp(i, shortName);
        ++i;
    }
}

bool TSDIDecFrame::ProcessCommand(int id)
{
    if (id == Cmd::Exit) {
        // Goes through closeEvent, so the pane can still refuse; true means the command was
        // handled, not that the frame closed.
        close();
        return true;
    }
    return false;
}

bool TSDIDecFrame::QueryCommand(int id, CommandState &state)
{
    if (id == Cmd::Exit) {
        state.enabled = true;
        return true;
    }
    return false;
}
