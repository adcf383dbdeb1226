/*
 * Lays the given content (the button bar) into a zero-margin column and floats a white disc over
 * it, centred where the round button's centre falls on the bar's top edge. Each resize recomputes
 * the disc's square, and each move or resize calls onPlaced so the owner can place the button,
 * which lies outside the bar.
 */
#include "application/notchedbar.h"

#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The notch: a disc of what lies under the bar (the list's white card), over the bar.
class Notch : public QWidget {
public:
    explicit Notch(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("notch"));
        // Transparent to the mouse, so presses over the disc go to the bar's widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

NotchedBar::NotchedBar(QWidget* content, double fabSide, double endMargin, double notchMargin, QWidget* parent)
    : QWidget(parent), m_content(content), m_fabSide(fabSide), m_endMargin(endMargin), m_notchMargin(notchMargin)
{
    content->setParent(this);
    content->setObjectName(QStringLiteral("buttonBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    m_notch = new Notch(this);
}

QPoint NotchedBar::fabTopLeft() const
{
    // With width 400, endMargin 16 and fabSide 56 this gives (328, -28): the button's top half
    // stands above the bar.
    return {int(width() - m_endMargin - m_fabSide), int(-m_fabSide / 2)};
}

void NotchedBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With fabSide 56 and notchMargin 6 the radius is 34, a 68-pixel square centred on the
    // button's centre.
    const double radius = m_fabSide / 2 + m_notchMargin;
    const QPointF centre = QPointF(fabTopLeft()) + QPointF(m_fabSide / 2, m_fabSide / 2);
    m_notch->setGeometry(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius).toAlignedRect());
    m_notch->raise();
    // The callback is copied before the call, so it runs to its end even if it reassigns onPlaced.
    if (auto placed = onPlaced)
        placed();
}

void NotchedBar::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (auto placed = onPlaced)
        placed();
}

} // namespace brimvale
