/*
 * Builds a flat button whose face is a zero-spacing column of a glyph over a caption, both
 * refilled by apply() from the stored props whenever the constructor or setProps changes them.
 * Presses go through QAbstractButton, and its clicked signal runs the stored callback. A
 * single-shot timer, started on a left press, turns a press held past the platform's
 * press-and-hold interval into a long press: the button drops its down state so no click fires,
 * and the move and release handlers swallow the rest of that gesture. paintEvent tints a rounded
 * face by state and draws a focus ring.
 */
#include "components/imageflatbutton.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/theme.h"
#include "components/vqicons.h"
#include "components/vqtext.h"
#include "core/numbertext.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QVBoxLayout>

namespace varnhold {

ImageFlatButton::ImageFlatButton(const vqIconData& icon, QRgb color, std::function<void()> onPressed,
                                 const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_color(color)
    , m_onPressed(std::move(onPressed))
    , m_text(text)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab only: a click must not take the focus from a field being edited.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    // The double constants reach the layout as ints: padding on every side, captionGap between
    // glyph and caption.
    const int p = truncToInt(padding);
    column->setContentsMargins(p, p, p, p);
    column->setSpacing(truncToInt(captionGap));
    // Both parts start empty; apply() gives them their icon, colour and text.
    m_glyph = new vqIcons({}, glyphSize, this);
    m_glyph->setObjectName(QStringLiteral("glyph"));
    m_caption = new VqText(QString(), {}, this);
    m_caption->setObjectName(QStringLiteral("caption"));
    // The parts only draw: presses belong to the button.
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_glyph, 0, Qt::AlignHCenter);
    column->addWidget(m_caption, 0, Qt::AlignHCenter);

    m_holdTimer.setSingleShot(true);
    // If the press already ended, the timeout does nothing. Otherwise it clears the down state, so
    // the later release does not emit clicked.
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        if (!isDown())
            return;
        m_longPressed = true;
        setDown(false);
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The callback is copied before it runs, so a setProps called from inside it, which
        // replaces m_onPressed, does not destroy the function being run.
        const auto onPressed = m_onPressed;
        if (onPressed)
            onPressed();
    });
    apply();
}

void ImageFlatButton::setProps(const vqIconData& icon, QRgb color, std::function<void()> onPressed,
                               const QString& text)
{
    m_icon = icon;
    m_color = color;
    m_onPressed = std::move(onPressed);
    m_text = text;
    apply();
}

void ImageFlatButton::apply()
{
    // The caption style is fixed whatever the props: centred, multi-line, 10 px, weight 400. The
    // accessible name follows the caption text, and updateGeometry lets the layout take a new size
    // hint when the text changes.
    m_glyph->setProps({vqIconObject{m_icon, m_color}}, glyphSize);
    m_caption->setProps(m_text, VqText::Props{
                                    .multiLines = true,
                                    .textAlign = TextAlign::center,
                                    .textColor = 0xFFFFFFFF,
                                    .textFontSize = 10,
                                    .textFontStyle = FontStyle::normal,
                                    .textFontWeight = 400,
                                });
    setAccessible(this, {.name = m_text});
    updateGeometry();
    update();
}

void ImageFlatButton::mousePressEvent(QMouseEvent* event)
{
    // A new press starts with no long press left over from an earlier gesture.
    m_longPressed = false;
    QAbstractButton::mousePressEvent(event);
    // The timer starts only when the left button pressed and the base class took the press. The
    // interval is read from the style hints at each press.
    if (event->button() == Qt::LeftButton && isDown())
        m_holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void ImageFlatButton::mouseMoveEvent(QMouseEvent* event)
{
    // After a long press, moving back over the button must not arm it again.
    if (m_longPressed) {
        event->accept();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void ImageFlatButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release stops the timer, so it cannot fire for a press that is already over.
    m_holdTimer.stop();
    // The release that ends a long press is consumed and resets the flag. The base class is not
    // called, so no clicked is emitted.
    if (m_longPressed && event->button() == Qt::LeftButton) {
        m_longPressed = false;
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void ImageFlatButton::keyPressEvent(QKeyEvent* event)
{
    // The base handling runs only when clickOnReturn did not take the key.
    if (!clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

void ImageFlatButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 4, 4);
    // Pressed, else keyboard focus, else hover.
    const QRgb tint = isDown() ? theme().buttonSplashColor
                      : hasFocus() ? theme().focusColor
                      : underMouse() ? theme().buttonHoverColor
                                     : 0;
    if (qAlpha(tint))
        painter.fillPath(path, QColor::fromRgba(tint));
    if (hasFocus()) {
        QPainterPath ring;
        // The ring is inset by one pixel with radius 3, so it sits inside the face's radius-4
        // outline.
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
        paintFocusRing(painter, ring);
    }
}

} // namespace varnhold
