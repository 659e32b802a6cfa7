#include "page_scroll_bar.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

PageScrollBar::PageScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

PageScrollBar::Look PageScrollBar::LookOf(const QStyleOptionSlider &option) const
{
    return { option.rect, static_cast<int>(option.state), static_cast<int>(option.direction), option.minimum,
        option.maximum, option.sliderPosition, option.sliderValue, option.singleStep, option.pageStep,
        option.upsideDown, static_cast<int>(option.activeSubControls), option.palette.cacheKey(), style(),
        devicePixelRatioF() };
}

bool PageScrollBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: {
        // The part under the pointer, found as QScrollBar finds the part it highlights.
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        m_hovered = style()->hitTestComplexControl(
            QStyle::CC_ScrollBar, &option, static_cast<const QHoverEvent *>(event)->position().toPoint(), this);
        break;
    }
    default:
        break;
    }
    // Anything but a paint may change the look (press, palette, style, size, screen); the
    // values and steps are in the look itself (the document window sets the steps again with
    // every page).
    if (event->type() != QEvent::Paint)
        m_valid = false;
    return QScrollBar::event(event);
}

void PageScrollBar::paintEvent(QPaintEvent *event)
{
    if (isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        m_valid = false;
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    // As QScrollBar draws itself with nothing pressed.
    option.subControls = QStyle::SC_All;
    option.activeSubControls = m_hovered;
    const Look look = LookOf(option);
    if (!m_valid || look != m_look || m_picture.isNull()) {
        m_picture = QPixmap((QSizeF(size()) * look.ratio).toSize());
        m_picture.setDevicePixelRatio(look.ratio);
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &picture, this);
        m_look = look;
        m_valid = true;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
