#include "components/textitem.h"

#include "components/kit.h"
#include "components/theme.h"
#include "core/numbertext.h"

#include <QEvent>
#include <QPainter>
#include <cmath>
#include <QVariant>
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

// ---- TextShadowEffect ----

TextShadowEffect::TextShadowEffect(QWidget* component)
    : QGraphicsEffect(component)
    , m_component(component)
{
}

bool TextShadowEffect::on(const QWidget* component)
{
    return component && qobject_cast<TextShadowEffect*>(component->graphicsEffect());
}

void TextShadowEffect::update(QWidget* component, std::function<void(QPainter&)> paintBelow)
{
    auto* effect = qobject_cast<TextShadowEffect*>(component->graphicsEffect());
    if (!effect) {
        effect = new TextShadowEffect(component);
        component->setGraphicsEffect(effect);
    }
    effect->m_paintBelow = std::move(paintBelow);
    if (effect->shadowedItems().empty()) {
        component->setGraphicsEffect(nullptr);
        return;
    }
    effect->updateBoundingRect();
    effect->QGraphicsEffect::update();
}

std::vector<TextItem*> TextShadowEffect::shadowedItems() const
{
    std::vector<TextItem*> items;
    for (TextItem* item : m_component->findChildren<TextItem*>()) {
        if (!item->isVisibleTo(m_component) || item->look().shadows.empty())
            continue;
        // Items of a nested component with its own effect are that component's.
        bool own = true;
        for (const QWidget* w = item->parentWidget(); w && w != m_component; w = w->parentWidget())
            own = own && !on(w);
        if (own)
            items.push_back(item);
    }
    return items;
}

QRectF TextShadowEffect::boundingRectFor(const QRectF& rect) const
{
    // From the component's edges, not the items', so that moving items need no update.
    QRectF bounds = rect;
    for (TextItem* item : shadowedItems()) {
        for (const TextShadow& s : item->look().shadows) {
            const double reach = std::ceil(blurSigma(s.blurRadius) * 3) + 1;
            bounds |= rect.translated(s.offset).adjusted(-reach, -reach, reach, reach);
        }
    }
    return bounds;
}

void TextShadowEffect::draw(QPainter* painter)
{
    // Box, then the shadows, then the component as it paints itself (texts and children).
    if (m_paintBelow) {
        painter->save();
        m_paintBelow(*painter);
        painter->restore();
    }
    for (TextItem* item : shadowedItems()) {
        const QRectF box = QRectF(item->textBox()).translated(item->mapTo(m_component, QPoint(0, 0)));
        const TextBlock block = item->block();
        for (const TextShadow& s : item->look().shadows)
            paintTextShadow(*painter, block, box, s);
    }
    drawSource(painter);
}

TextItem::TextItem(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setExpanding(false);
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
    m_expanding = expanding;
    QSizePolicy policy(expanding ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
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
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (TextShadowEffect::on(w))
            return true;
    return false;
}

TextBlock TextItem::block() const
{
    return TextBlock(m_text, fontFor(look(), scale()), horizontalAlignment(m_align), m_maxLines);
}

void TextItem::changed()
{
    updateGeometry();
    update();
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
