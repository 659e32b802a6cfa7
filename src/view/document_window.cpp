#include "document_window.h"

#include "document_state.h"
#include "page_image.h"
#include "page_read_ahead.h"
#include "prompt.h"

#include "page.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <optional>

namespace {

// The wait cursor while a page loads or a bitmap is made; put back however the block ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

ViewSize ToViewSize(QSize size)
{
    return { size.width(), size.height() };
}

} // namespace

DocumentWindow::DocumentWindow(QWidget *parent)
    : QFrame(parent)
    , m_state(std::make_unique<DocumentState>(CurrentPage))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    m_state->BuildHook = [](bool building) {
        if (building)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
}

DocumentWindow::~DocumentWindow() = default;

QSize DocumentWindow::ClientSize() const
{
    return contentsRect().size();
}

template <typename Change> bool DocumentWindow::Guarded(bool warning, Change &&change)
{
    try {
        change();
        return true;
    } catch (const tiff_except &e) {
        ReportError(QString::fromStdString(e.what()), warning);
        update();
        return false;
    }
}

void DocumentWindow::SetPage(const QString &path)
{
    if (path.isEmpty()) {
        m_state->Clear();
        EndDrag();
        update();
        return;
    }
    const std::string name = QFile::encodeName(path).toStdString();
    if (m_state->IsShowing(name))
        return;
    std::optional<QString> error;
    {
        WaitCursor wait;
        try {
            ReadAheadPage ready = m_readAhead ? m_readAhead->Take(name, m_state->Gray()) : ReadAheadPage {};
            if (ready.loaded)
                m_state->Adopt(std::move(ready), name, ToViewSize(ClientSize()));
            else
                m_state->Load(name, ToViewSize(ClientSize()));
        } catch (const tiff_except &e) {
            error = QString::fromStdString(e.what());
        }
    }
    if (error)
        ReportError(*error, true);
    update();
}

void DocumentWindow::ReadAhead(const QString &path)
{
    if (path.isEmpty())
        return;
    // Read once the page shown now is painted, so the reading does not slow the painting; a
    // window that is not shown paints nothing and starts at once.
    m_readAheadPath = path;
    if (!isVisible())
        StartReadAhead();
}

void DocumentWindow::StartReadAhead()
{
    if (m_readAheadPath.isEmpty())
        return;
    if (!m_readAhead)
        m_readAhead = std::make_unique<PageReadAhead>();
    m_readAhead->Start(QFile::encodeName(m_readAheadPath).toStdString(), m_state->ViewFor(ToViewSize(ClientSize())));
    m_readAheadPath.clear();
}

QString DocumentWindow::FileName() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_state->FileName()));
}

void DocumentWindow::SetFitMode(int mode)
{
    Guarded(true, [&] { m_state->SetFitMode(mode, ToViewSize(ClientSize())); });
    update();
}

int DocumentWindow::FitMode() const
{
    return m_state->FitMode();
}

bool DocumentWindow::CanZoomIn()
{
    bool can = false;
    Guarded(false, [&] { can = m_state->CanZoomIn(); });
    return can;
}

bool DocumentWindow::CanZoomOut() const
{
    return m_state->CanZoomOut();
}

void DocumentWindow::ZoomIn()
{
    Guarded(false, [&] { m_state->ZoomIn(ToViewSize(ClientSize())); });
    update();
}

void DocumentWindow::ZoomOut()
{
    Guarded(false, [&] { m_state->ZoomOut(ToViewSize(ClientSize())); });
    update();
}

void DocumentWindow::RotateLeft()
{
    Guarded(true, [&] { m_state->RotateLeft(ToViewSize(ClientSize())); });
    update();
}

void DocumentWindow::RotateRight()
{
    Guarded(true, [&] { m_state->RotateRight(ToViewSize(ClientSize())); });
    update();
}

int DocumentWindow::Rotation() const
{
    return m_state->Rotation();
}

bool DocumentWindow::HasPage() const
{
    return m_state->HasPage();
}

void DocumentWindow::SetGray(bool gray)
{
    m_state->SetGray(gray);
}

bool DocumentWindow::Gray() const
{
    return m_state->Gray();
}

void DocumentWindow::RefreshGray()
{
    Guarded(true, [&] { m_state->RefreshGray(ToViewSize(ClientSize())); });
    update();
}

QSize DocumentWindow::BitmapSize() const
{
    if (!m_state->Bitmap())
        return {};
    const ViewSize size = m_state->BitmapSize();
    return { size.width, size.height };
}

QPoint DocumentWindow::ScrollOffset() const
{
    return { m_state->ScrollX(), m_state->ScrollY() };
}

int DocumentWindow::ZoomWidth() const
{
    return m_state->ZoomWidth();
}

void DocumentWindow::SetViewMenu(QMenu *viewMenu)
{
    m_contextMenu.reset();
    m_viewMenu = viewMenu;
    if (!viewMenu)
        return;
    m_contextMenu = std::make_unique<QMenu>(this);
    // The shell updates enabling and check marks when its View menu is about to show; the copy
    // asks for the same update.
    connect(m_contextMenu.get(), &QMenu::aboutToShow, viewMenu, &QMenu::aboutToShow);
}

QMenu *DocumentWindow::FindViewMenu(const QMenuBar *menuBar)
{
    if (!menuBar)
        return nullptr;
    for (QAction *action : menuBar->actions()) {
        if (action->menu() && action->text().left(40).compare(QLatin1String("&View"), Qt::CaseInsensitive) == 0)
            return action->menu();
    }
    return nullptr;
}

void DocumentWindow::ReportError(const QString &text, bool warning)
{
    ShowMessage(
        QStringLiteral("Scrib Error"), text, PromptButtons::Ok, warning ? PromptIcon::Warning : PromptIcon::None, this);
}

void DocumentWindow::paintEvent(QPaintEvent *event)
{
    struct AfterPainting {
        DocumentWindow *window;
        ~AfterPainting() { window->StartReadAhead(); }
    } afterPainting { this };
    QFrame::paintEvent(event);
    const PageDib *bitmap = m_state->Bitmap();
    if (!bitmap)
        return;
    const QRect client = contentsRect();
    const ViewRect source
        = VisibleSource(m_state->BitmapSize(), ToViewSize(client.size()), m_state->ScrollX(), m_state->ScrollY());
    if (source.width == 0)
        return;
    QPainter painter(this);
    painter.setClipRect(client);
    painter.drawImage(client.topLeft(), PageImage(*bitmap), QRect(source.x, source.y, source.width, source.height));
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Guarded(true, [&] { m_state->Resize(ToViewSize(ClientSize())); });
}

void DocumentWindow::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_state->Bitmap() && !m_dragging) {
        setCursor(Qt::ClosedHandCursor);
        // Moves without a button are delivered only with tracking on; one of them means the
        // button went up unseen, and ends the drag.
        setMouseTracking(true);
        m_dragging = true;
        m_lastPoint = event->position().toPoint();
        event->accept(); // the drag is this window's, not its parent's
    }
}

void DocumentWindow::mouseMoveEvent(QMouseEvent *event)
{
    QFrame::mouseMoveEvent(event);
    if (!m_dragging || m_inScroll || !m_state->Bitmap())
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        EndDrag();
        return;
    }
    event->accept();
    m_inScroll = true;
    const QPoint point = event->position().toPoint();
    const QPoint delta = point - m_lastPoint;
    if (m_state->Pan(delta.x(), delta.y(), ToViewSize(ClientSize())))
        repaint();
    m_lastPoint = point;
    m_inScroll = false;
}

void DocumentWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_dragging) {
        EndDrag();
        event->accept();
    }
}

void DocumentWindow::EndDrag()
{
    if (!m_dragging)
        return;
    unsetCursor();
    setMouseTracking(false);
    m_dragging = false;
}

void DocumentWindow::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_viewMenu || !m_contextMenu) {
        QFrame::contextMenuEvent(event);
        return;
    }
    // Copied when shown, so actions the shell adds to the View menu later are there too.
    m_contextMenu->clear();
    m_contextMenu->addActions(m_viewMenu->actions());
    m_contextMenu->exec(event->globalPos());
}
