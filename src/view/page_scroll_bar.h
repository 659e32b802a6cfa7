#pragma once
// PageScrollBar: the document window's scroll bars. The window repaints them with every page
// it shows, and a style such as Fusion draws a bar the height of the page view in about a
// millisecond (gradients, filled on Qt's painting threads). This bar keeps the picture it drew
// last and paints that again while nothing it shows has changed (the part under the pointer
// included); while a mouse button is down (a part pressed) it draws as any scroll bar does.

#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

class QStyleOptionSlider;

class PageScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit PageScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the picture shows: the style option's geometry, state and values, the palette,
    // the style and the device pixel ratio.
    struct Look {
        QRect rect;
        int state = 0;
        int direction = 0;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        int hovered = 0;
        qint64 palette = 0;
        const void *style = nullptr;
        qreal ratio = 1;
        friend bool operator==(const Look &, const Look &) = default;
    };
    Look LookOf(const QStyleOptionSlider &option) const;

    QPixmap m_picture;
    Look m_look;
    bool m_valid = false;
    QStyle::SubControl m_hovered = QStyle::SC_None;
};
