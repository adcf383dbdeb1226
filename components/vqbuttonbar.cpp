/*
 * Builds the tool bar strip as a row of KitToolButtons and BarDivider lines made from the items,
 * followed by a stretch. The constructor and setProps both lead to buildEntries, which empties the
 * row and fills it again. setProps skips the rebuild when the items compare equal, but it always
 * takes the new handler. A button press passes the entry's key through onPressedItem to the
 * current handler. The strip and its shadow are painted through Overflow, which is given
 * paintStrip and the shadow's reach.
 */
#include "components/vqbuttonbar.h"

#include "components/kit.h"
#include "components/kittoolbutton.h"
#include "components/overflow.h"
#include "components/vqicons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace varnhold {

namespace {

// A line of the divider colour with a fixed size, so the layout never stretches it.
class BarDivider : public QWidget {
public:
    explicit BarDivider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(VqButtonBar::dividerSize);
        setObjectName(QStringLiteral("divider"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(VqButtonBar::dividerColor));
    }
};

} // namespace

QString toString(VqButtonBarItemTypes value)
{
    return enumText(value);
}

const BoxShadow& VqButtonBar::shadow()
{
    // Made once on first use and shared by the reach and the painting, so both use the same
    // shadow.
    static const BoxShadow s{0x42000000, {0, 0}, 10, 0};
    return s;
}

VqButtonBar::VqButtonBar(std::vector<VqButtonBarItem> items, std::function<void(const QString&)> onPressed,
                         QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_onPressed(std::move(onPressed))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    buildEntries();
}

void VqButtonBar::setProps(std::vector<VqButtonBarItem> items, std::function<void(const QString&)> onPressed)
{
    // Taken even when the items are unchanged, because the buttons capture only the key and always
    // call the current handler.
    m_onPressed = std::move(onPressed);
    if (items == m_items)
        return;
    m_items = std::move(items);
    buildEntries();
}

void VqButtonBar::onPressedItem(const QString& key)
{
    // Copied before the call, so the handler stays alive even if it calls setProps and replaces
    // m_onPressed.
    const auto onPressed = m_onPressed;
    if (onPressed)
        onPressed(key);
}

void VqButtonBar::buildEntries()
{
    // takeAt(0) until null empties the row, old stretch included; widgets are hidden at once but
    // deleted later, since one may be the button whose click is still being handled.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const VqButtonBarItem& item : m_items) {
        switch (item.type) {
        case VqButtonBarItemTypes::iconbutton: {
            auto* button = new KitToolButton(this);
            button->setObjectName(QStringLiteral("button:") + item.key);
            button->setLook(item.icon, glyphColor, glyphSize, buttonPadding, item.text);
            keepTabPlace(button, this);
            const QString key = item.key;
            connect(button, &QToolButton::clicked, this, [this, key] { onPressedItem(key); });
            m_row->addWidget(button, 0, Qt::AlignVCenter);
            break;
        }
        case VqButtonBarItemTypes::divider:
            m_row->addWidget(new BarDivider(this), 0, Qt::AlignVCenter);
            break;
        // icon and space entries add nothing to the row.
        case VqButtonBarItemTypes::icon:
        case VqButtonBarItemTypes::space:
            break;
        }
    }
    // The stretch after the entries keeps them at the bar's start.
    m_row->addStretch();
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintStrip(painter); },
                                   .reach = boxShadowReach({shadow()})});
    updateGeometry();
}

void VqButtonBar::paintStrip(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBoxShadows(painter, QRectF(rect()), 0, {shadow()});
    painter.fillRect(rect(), QColor::fromRgba(stripColor));
    painter.restore();
}

void VqButtonBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Overflow::paintBelow(this, painter, event->region());
}

} // namespace varnhold
