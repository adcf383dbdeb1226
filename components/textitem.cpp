#include "components/textitem.h"

#include "components/kit.h"
#include "components/theme.h"
#include "core/numbertext.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace varnhold {

namespace {
constexpr const char* defaultStyleProperty = "varnholdDefaultTextStyle";
}

void DefaultTextStyle::setFor(QWidget* root, const TextLook& look)
{
    if (!root)
        return;
    root->setProperty(defaultStyleProperty, QVariant::fromValue(look));
    for (TextItem* item : root->findChildren<TextItem*>()) {
        item->updateGeometry();
        item->update();
    }
}

TextLook DefaultTextStyle::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(defaultStyleProperty);
        if (v.canConvert<TextLook>())
            return v.value<TextLook>();
    }
    return theme().defaultTextStyle;
}

TextItem::TextItem(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setExpanding(false);
    Overflow::track(this);
}

TextItem::TextItem(const QString& text, const TextLook& look, QWidget* parent)
    : TextItem(parent)
{
    m_text = text;
    m_look = look;
}

void TextItem::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void TextItem::setLook(const TextLook& look)
{
    if (look == m_look && !m_overDefault)
        return;
    m_look = look;
    m_overDefault.reset();
    changed();
}

void TextItem::setStyleOverDefault(const TextStyle& style)
{
    if (m_overDefault == style)
        return;
    m_overDefault = style;
    changed();
}

TextLook TextItem::look() const
{
    return m_overDefault ? resolveTextStyle(*m_overDefault, DefaultTextStyle::of(this)) : m_look;
}

void TextItem::setAlign(TextAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    update();
}

void TextItem::setMaxLines(int maxLines)
{
    maxLines = std::max(1, maxLines);
    if (maxLines == m_maxLines)
        return;
    m_maxLines = maxLines;
    changed();
}

void TextItem::setMargins(const QMarginsF& margins)
{
    if (margins == m_margins)
        return;
    m_margins = margins;
    changed();
}

void TextItem::setScaling(Scaling scaling)
{
    if (scaling == m_scaling)
        return;
    m_scaling = scaling;
    changed();
}

void TextItem::setExpanding(bool expanding)
{
    QSizePolicy policy(expanding ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    if (expanding == m_expanding && policy == sizePolicy())
        return;
    m_expanding = expanding;
    setSizePolicy(policy);
    updateGeometry();
}

double TextItem::scale() const
{
    return m_scaling == Scaling::platform ? TextScale::effective(this) : 1.0;
}

QRectF TextItem::textBox() const
{
    return QRectF(rect()).marginsRemoved(m_margins);
}

bool TextItem::shadowsDrawnByComponent() const
{
    return Overflow::drawsOverflowOf(this);
}

double TextItem::overflowReach() const
{
    double reach = 0;
    if (m_text.isEmpty())
        return reach;
    for (const TextShadow& s : look().shadows)
        reach = std::max(reach, std::max(std::abs(s.offset.x()), std::abs(s.offset.y())) +
                                    std::ceil(blurSigma(s.blurRadius) * 3) + 1);
    return reach;
}

void TextItem::paintOverflow(QPainter& painter) const
{
    const TextLook current = look();
    if (current.fontSize <= 0 || m_text.isEmpty())
        return;
    const TextBlock text = block();
    for (const TextShadow& s : current.shadows)
        paintTextShadow(painter, text, textBox(), s);
}

TextBlock TextItem::block() const
{
    // Kept while nothing it is made of changes, so that measuring and painting the same
    // text lay it out once. The font is asked for each time: it follows the parents' default
    // style and the text scale, which change without telling the item.
    const QFont font = fontFor(look(), scale());
    const Qt::Alignment align = horizontalAlignment(m_align);
    if (!m_block || !m_block->sameAs(m_text, font, align, m_maxLines))
        m_block = TextBlock(m_text, font, align, m_maxLines);
    return *m_block;
}

void TextItem::changed()
{
    updateGeometry();
    Overflow::repaint(this);
}

QSize TextItem::sizeHint() const
{
    const double mw = m_margins.left() + m_margins.right();
    const double mh = m_margins.top() + m_margins.bottom();
    if (look().fontSize <= 0)
        return QSize(truncToInt(std::ceil(mw)), truncToInt(std::ceil(mh)));
    const QSizeF natural = block().naturalSize();
    return QSize(truncToInt(std::ceil(natural.width() + mw)), truncToInt(std::ceil(natural.height() + mh)));
}

QSize TextItem::minimumSizeHint() const
{
    // May shrink to nothing in width; the height follows heightForWidth.
    return QSize(0, sizeHint().height());
}

bool TextItem::hasHeightForWidth() const
{
    return m_maxLines > 1;
}

int TextItem::heightForWidth(int width) const
{
    const double mw = m_margins.left() + m_margins.right();
    const double mh = m_margins.top() + m_margins.bottom();
    if (look().fontSize <= 0)
        return truncToInt(std::ceil(mh));
    return truncToInt(std::ceil(block().heightForWidth(std::max(0.0, width - mw)) + mh));
}

void TextItem::paintEvent(QPaintEvent*)
{
    const TextLook current = look();
    if (current.fontSize <= 0 || m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Inside a component the shadows are its effect's; alone, the item draws them itself.
    const std::vector<TextShadow> none;
    block().paint(painter, textBox(), current.color, shadowsDrawnByComponent() ? none : current.shadows);
}

bool TextItem::event(QEvent* event)
{
    // A new parent may bring another text-scale limit or default style.
    if (event->type() == QEvent::ParentChange)
        changed();
    return QWidget::event(event);
}

} // namespace varnhold
