/*
 * TextPart holds a text's content, look, alignment, line limit, margins and scaling, and turns
 * them into a cached TextBlock that is used both to measure and to paint. TextItem wraps one
 * TextPart as a widget. PaintedText wraps one as a layout item, and a TextSurface paints it. The
 * look is either an explicit TextLook or a partial TextStyle resolved over the nearest ancestor's
 * default style, which DefaultTextStyle keeps as a dynamic property. Each TextPart setter reports
 * whether anything changed, and the owner decides whether to relayout, repaint or both. Shadows
 * are painted apart from the glyphs, so they can be drawn outside the clipped text box.
 */
#include "components/textitem.h"

#include "components/kit.h"
#include "components/theme.h"
#include "core/numbertext.h"

#include <QEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QStyle>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace varnhold {

namespace {
// Dynamic property name: setFor stores a TextLook under it on a subtree root, and of() looks it up
// along the parent chain.
constexpr const char* defaultStyleProperty = "varnholdDefaultTextStyle";
}

void DefaultTextStyle::setFor(QWidget* root, const TextLook& look)
{
    if (!root)
        return;
    // Only the root carries the property. Descendants find it by walking up in of(), so nothing is
    // copied down to children.
    root->setProperty(defaultStyleProperty, QVariant::fromValue(look));
    // findChildren searches recursively, so every TextItem in the subtree remeasures and repaints.
    // TextParts held by a PaintedText are not widgets and are not reached here.
    for (TextItem* item : root->findChildren<TextItem*>()) {
        item->updateGeometry();
        item->update();
    }
}

TextLook DefaultTextStyle::of(const QWidget* widget)
{
    // The nearest widget that carries the property wins, starting with the widget itself. For
    // example, a title under a root given the app bar's style takes that style even when a window
    // above it has another.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(defaultStyleProperty);
        if (v.canConvert<TextLook>())
            return v.value<TextLook>();
    }
    // A null widget, or a chain without the property, falls back to the theme.
    return theme().defaultTextStyle;
}

bool TextPart::setText(const QString& text)
{
    if (text == m_text)
        return false;
    m_text = text;
    return true;
}

bool TextPart::setLook(const TextLook& look)
{
    // An equal look still counts as a change while a style-over-default is set, because clearing
    // that style changes what look() returns.
    if (look == m_look && !m_overDefault)
        return false;
    m_look = look;
    // The explicit look and the style-over-default exclude each other: whichever setter ran last
    // decides what look() returns.
    m_overDefault.reset();
    return true;
}

bool TextPart::setStyleOverDefault(const TextStyle& style)
{
    // An unset optional never equals a style, so the first call with any style reports a change.
    if (m_overDefault == style)
        return false;
    m_overDefault = style;
    return true;
}

TextLook TextPart::look() const
{
    // Resolved on every call rather than stored, so a default style set later on an ancestor takes
    // effect at the next measure or paint.
    return m_overDefault ? resolveTextStyle(*m_overDefault, DefaultTextStyle::of(m_host)) : m_look;
}

bool TextPart::setAlign(TextAlign align)
{
    if (align == m_align)
        return false;
    m_align = align;
    return true;
}

bool TextPart::setMaxLines(int maxLines)
{
    // Zero or negative counts become 1, so setMaxLines(0) on a part already at 1 reports no
    // change.
    maxLines = std::max(1, maxLines);
    if (maxLines == m_maxLines)
        return false;
    m_maxLines = maxLines;
    return true;
}

bool TextPart::setMargins(const QMarginsF& margins)
{
    if (margins == m_margins)
        return false;
    m_margins = margins;
    return true;
}

bool TextPart::setScaling(TextScaling scaling)
{
    if (scaling == m_scaling)
        return false;
    m_scaling = scaling;
    return true;
}

double TextPart::scale() const
{
    // Fixed scaling ignores the platform's text scale altogether.
    return m_scaling == TextScaling::platform ? TextScale::effective(m_host) : 1.0;
}

QRectF TextPart::textBox(const QRectF& rect) const
{
    return rect.marginsRemoved(m_margins);
}

double TextPart::overflowReach() const
{
    // Empty text draws no shadows, so it reaches nothing beyond its box.
    double reach = 0;
    if (m_text.isEmpty())
        return reach;
    // The widest shadow decides: its larger offset component, plus three blur sigmas rounded up,
    // plus one pixel. For example, offset (2, 2) with a sigma of 2.5 reaches 2 + ceil(7.5) + 1 =
    // 11.
    for (const TextShadow& s : look().shadows)
        reach = std::max(reach, std::max(std::abs(s.offset.x()), std::abs(s.offset.y())) +
                                    std::ceil(blurSigma(s.blurRadius) * 3) + 1);
    return reach;
}

TextBlock TextPart::block() const
{
    // Kept while nothing it is made of changes, so that measuring and painting the same
    // text lay it out once. The font is asked for each time: it follows the host's default
    // style and the text scale, which change without telling the part.
    const QFont font = fontFor(look(), scale());
    const Qt::Alignment align = horizontalAlignment(m_align);
    // Rebuilt only when the text, font, alignment or line limit differ. Margins are not part of
    // the layout, because they shrink the rectangle instead.
    if (!m_block || !m_block->sameAs(m_text, font, align, m_maxLines))
        m_block = TextBlock(m_text, font, align, m_maxLines);
    return *m_block;
}

QSize TextPart::sizeHint() const
{
    const double mw = m_margins.left() + m_margins.right();
    const double mh = m_margins.top() + m_margins.bottom();
    // A zero or negative font size measures as the margins alone, which matches paint drawing
    // nothing in that case.
    if (look().fontSize <= 0)
        return QSize(truncToInt(std::ceil(mw)), truncToInt(std::ceil(mh)));
    const QSizeF natural = block().naturalSize();
    // Rounded up so a fractional size is not clipped: 80.3 wide with 4 + 4 margins gives 89.
    return QSize(truncToInt(std::ceil(natural.width() + mw)), truncToInt(std::ceil(natural.height() + mh)));
}

int TextPart::heightForWidth(int width) const
{
    const double mw = m_margins.left() + m_margins.right();
    const double mh = m_margins.top() + m_margins.bottom();
    if (look().fontSize <= 0)
        return truncToInt(std::ceil(mh));
    // The text wraps to the width left after the margins, floored at 0. For example, width 100
    // with 8 + 8 margins lays out at 84.
    return truncToInt(std::ceil(block().heightForWidth(std::max(0.0, width - mw)) + mh));
}

void TextPart::paint(QPainter& painter, const QRectF& rect, bool withShadows) const
{
    const TextLook current = look();
    // fontFor would raise a non-positive size to 1 pixel, so such text is skipped here instead of
    // being drawn tiny.
    if (current.fontSize <= 0 || m_text.isEmpty())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Passed instead of the look's shadows when withShadows is false.
    const std::vector<TextShadow> none;
    block().paint(painter, textBox(rect), current.color, withShadows ? current.shadows : none);
}

void TextPart::paintShadows(QPainter& painter, const QRectF& rect) const
{
    const TextLook current = look();
    if (current.fontSize <= 0 || m_text.isEmpty())
        return;
    const TextBlock text = block();
    // Each shadow is a separate pass over the same layout and text box, in list order.
    for (const TextShadow& s : current.shadows)
        paintTextShadow(painter, text, textBox(rect), s);
}

// Laid out as a TextItem widget in a box layout is (a QWidgetItem of a widget whose width
// may shrink to nothing and grows when it expands, and whose height is its lines'). A hidden
// one is as a hidden widget: no size, nothing to give it along its line, nothing to limit
// across it.
PaintedText::PaintedText(QWidget* host, Qt::Orientation along)
    : m_host(host)
    , m_along(along)
    , m_part(host)
{
}

// The layout is invalidated even while hidden, so a size change is in place when the text is shown
// again. The repaint covers the current rectangle; a move is repainted by setGeometry.
void PaintedText::changed()
{
    if (QLayout* layout = m_host->layout())
        layout->invalidate();
    if (m_shown)
        m_host->update(m_rect);
}

void PaintedText::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Showing or hiding switches sizeHint between the part's size and zero, so the layout must
    // recompute.
    if (QLayout* layout = m_host->layout())
        layout->invalidate();
    // Repainted on hiding too, to erase the text where it stood.
    m_host->update(m_rect);
}

void PaintedText::setExpanding(bool expanding)
{
    if (expanding == m_expanding)
        return;
    m_expanding = expanding;
    // Only expandingDirections reads this flag, so a relayout is enough.
    if (QLayout* layout = m_host->layout())
        layout->invalidate();
}

QSize PaintedText::sizeHint() const
{
    return m_shown ? m_part.sizeHint() : QSize(0, 0);
}

QSize PaintedText::minimumSize() const
{
    // The width may shrink to 0, but the height stays at the part's natural height.
    return m_shown ? QSize(0, m_part.sizeHint().height()) : QSize(0, 0);
}

QSize PaintedText::maximumSize() const
{
    if (m_shown)
        return QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX);
    // When hidden, it is capped at zero along its line so the box layout gives it no room, and
    // left unlimited across so it does not limit the line.
    return m_along == Qt::Horizontal ? QSize(0, QLAYOUTSIZE_MAX) : QSize(QLAYOUTSIZE_MAX, 0);
}

Qt::Orientations PaintedText::expandingDirections() const
{
    // With an explicit horizontal alignment, setGeometry places it at its preferred width, so it
    // claims no extra width.
    if (!m_shown || !m_expanding || (alignment() & Qt::AlignHorizontal_Mask))
        return {};
    return Qt::Horizontal;
}

bool PaintedText::hasHeightForWidth() const
{
    // A single-line text keeps one height at any width, so only multi-line text asks the layout
    // for height-for-width.
    return m_shown && m_part.maxLines() > 1;
}

int PaintedText::heightForWidth(int width) const
{
    // -1 is QLayoutItem's answer for "no height-for-width".
    return hasHeightForWidth() ? std::max(0, m_part.heightForWidth(width)) : -1;
}

void PaintedText::setGeometry(const QRect& rect)
{
    // As QWidgetItem places a widget: at its preferred size in what it is given when
    // aligned, centred where no side is named.
    const QRect before = m_rect;
    QSize s = rect.size();
    const Qt::Alignment align = alignment();
    // Without any alignment, the item fills the whole rectangle it is given.
    if (align & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) {
        const QSize pref = sizeHint();
        if (align & Qt::AlignHorizontal_Mask)
            s.setWidth(std::min(s.width(), pref.width()));
        if (align & Qt::AlignVertical_Mask)
            s.setHeight(std::min(s.height(), hasHeightForWidth() ? heightForWidth(s.width()) : pref.height()));
    }
    int x = rect.x();
    int y = rect.y();
    // visualAlignment turns leading and trailing into left and right by layout direction, so a
    // right-to-left host mirrors the placement.
    const Qt::Alignment horizontal = QStyle::visualAlignment(m_host->layoutDirection(), align);
    // For example, with a 200-wide rectangle and a 120 preferred width, right alignment adds 80 to
    // x and no horizontal alignment adds 40.
    if (horizontal & Qt::AlignRight)
        x += rect.width() - s.width();
    else if (!(horizontal & Qt::AlignLeft))
        x += (rect.width() - s.width()) / 2;
    if (align & Qt::AlignBottom)
        y += rect.height() - s.height();
    else if (!(align & Qt::AlignTop))
        y += (rect.height() - s.height()) / 2;
    m_rect = QRect(x, y, s.width(), s.height());
    // Both the old and the new rectangle are repainted, so a moved text leaves no trace behind.
    if (m_rect != before && m_shown) {
        m_host->update(before);
        m_host->update(m_rect);
    }
}

void PaintedText::paint(QPainter& painter) const
{
    if (!m_shown || m_rect.isEmpty())
        return;
    // The shadows reach beyond the box; the text stays inside it, as a widget's would.
    m_part.paintShadows(painter, m_rect);
    painter.save();
    // Intersects any clip the caller already set. save and restore keep this clip from reaching
    // the texts painted after this one.
    painter.setClipRect(m_rect, Qt::IntersectClip);
    m_part.paint(painter, m_rect, false);
    painter.restore();
}

TextSurface::TextSurface(QWidget* parent)
    : QWidget(parent)
{
}

void TextSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Texts are painted in the order they were added, and ones hidden or outside the damaged
    // region are skipped. The surface holds only pointers, so each text must outlive it.
    for (const PaintedText* text : m_texts)
        if (text->isShown() && event->region().intersects(text->geometry()))
            text->paint(painter);
}

TextItem::TextItem(QWidget* parent)
    : QWidget(parent)
{
    // Only the glyphs cover whatever lies behind the item.
    setAttribute(Qt::WA_TranslucentBackground);
    // Sets the first size policy, including height-for-width. The equality check in setExpanding
    // does not skip this, because the widget's default policy differs.
    setExpanding(false);
    // Registers the item so that drawsOverflowOf can later decide who draws its shadows.
    Overflow::track(this);
}

TextItem::TextItem(const QString& text, const TextLook& look, QWidget* parent)
    : TextItem(parent)
{
    // Set on the part directly, since nothing has been laid out or shown yet.
    m_part.setText(text);
    m_part.setLook(look);
}

void TextItem::setText(const QString& text)
{
    if (m_part.setText(text))
        changed();
}

void TextItem::setLook(const TextLook& look)
{
    if (m_part.setLook(look))
        changed();
}

void TextItem::setStyleOverDefault(const TextStyle& style)
{
    if (m_part.setStyleOverDefault(style))
        changed();
}

void TextItem::setAlign(TextAlign align)
{
    // Alignment moves the text inside its box without resizing it, so a repaint is enough.
    if (m_part.setAlign(align))
        update();
}

void TextItem::setMaxLines(int maxLines)
{
    if (m_part.setMaxLines(maxLines))
        changed();
}

void TextItem::setMargins(const QMarginsF& margins)
{
    if (m_part.setMargins(margins))
        changed();
}

void TextItem::setScaling(Scaling scaling)
{
    if (m_part.setScaling(scaling))
        changed();
}

void TextItem::setExpanding(bool expanding)
{
    QSizePolicy policy(expanding ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    // The policy is compared too, because it may have been replaced through setSizePolicy.
    if (expanding == m_expanding && policy == sizePolicy())
        return;
    m_expanding = expanding;
    setSizePolicy(policy);
    updateGeometry();
}

QRectF TextItem::textBox() const
{
    return m_part.textBox(rect());
}

bool TextItem::shadowsDrawnByComponent() const
{
    return Overflow::drawsOverflowOf(this);
}

double TextItem::overflowReach() const
{
    return m_part.overflowReach();
}

void TextItem::paintOverflow(QPainter& painter) const
{
    m_part.paintShadows(painter, rect());
}

TextBlock TextItem::block() const
{
    return m_part.block();
}

void TextItem::changed()
{
    // Unlike an alignment change, these changes can alter the item's size, so the layout is told
    // before repainting.
    updateGeometry();
    Overflow::repaint(this);
}

QSize TextItem::sizeHint() const
{
    return m_part.sizeHint();
}

QSize TextItem::minimumSizeHint() const
{
    // May shrink to nothing in width; the height follows heightForWidth.
    return QSize(0, sizeHint().height());
}

bool TextItem::hasHeightForWidth() const
{
    // Matches PaintedText: only text allowed to wrap changes height with width.
    return m_part.maxLines() > 1;
}

int TextItem::heightForWidth(int width) const
{
    return m_part.heightForWidth(width);
}

void TextItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Inside a component the shadows are its effect's; alone, the item draws them itself.
    m_part.paint(painter, rect(), !shadowsDrawnByComponent());
}

bool TextItem::event(QEvent* event)
{
    // A new parent may bring another text-scale limit or default style.
    if (event->type() == QEvent::ParentChange)
        changed();
    return QWidget::event(event);
}

} // namespace varnhold
