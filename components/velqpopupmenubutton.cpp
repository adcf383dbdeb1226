#include "components/velqpopupmenubutton.h"

#include "components/popupplacement.h"

#include "components/accessibility.h"
#include "components/vqicons.h"

#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace varnhold {

namespace {

// Entries 48 high, dividers 16 high, icons 24 wide.
class MenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            const bool divider = item && item->menuItemType == QStyleOptionMenuItem::Separator;
            s.setHeight(divider ? velqPopupMenuButton::dividerHeight : velqPopupMenuButton::entryHeight);
        }
        return s;
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return velqPopupMenuButton::iconSide;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Action texts take "&" for a mnemonic: a label shows it as written.
QString plainActionText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

vqIconData velqPopupMenuButton::checkIcon()
{
    return IconFonts::solid(0xF00C);
}

velqPopupMenuButton::velqPopupMenuButton(Props props, QWidget* parent)
    : KitToolButton(parent)
    , m_props(std::move(props))
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("menu"));
    auto* style = new MenuStyle;
    style->setParent(m_menu);
    m_menu->setStyle(style);
    QFont font = m_menu->font();
    font.setPixelSize(16);
    m_menu->setFont(font);
    // Not QToolButton's own menu: that one runs an event loop of its own while it is open.
    connect(this, &QToolButton::clicked, this, &velqPopupMenuButton::openMenu);
    setProps(m_props);
}

void velqPopupMenuButton::setProps(Props props)
{
    m_props = std::move(props);
    // No padding: the icon in the middle of the platform's least tap size.
    setLook(m_props.icon, m_props.color, iconSide, (buttonSide - iconSide) / 2, m_props.tooltip);
    // The glyph has no text: without a tooltip a screen reader still gets a name.
    if (m_props.tooltip.isEmpty())
        setAccessible(this, {.name = QStringLiteral("Menu")});
}

void velqPopupMenuButton::buildEntries()
{
    m_menu->clear();
    const QIcon check = glyphIcon(checkIcon(), checkColor, iconSide);
    const QIcon hiddenCheck = glyphIcon(checkIcon(), 0x00000000, iconSide);
    for (const velqPopupMenuItem& item : m_props.items) {
        if (item.isDivider()) {
            m_menu->addSeparator();
            continue;
        }
        const QIcon icon = item.checked ? (*item.checked ? check : hiddenCheck) : item.icon;
        QAction* action = m_menu->addAction(icon, plainActionText(item.text));
        action->setData(item.key);
        const QString key = item.key;
        connect(action, &QAction::triggered, this, [this, key] {
            const auto onSelected = m_props.onSelected;
            if (onSelected)
                onSelected(key);
        });
    }
}

void velqPopupMenuButton::openMenu()
{
    buildEntries();
    // Over the button, moved in where the window ends (on a phone the window is the screen).
    const QRect wanted(mapToGlobal(QPoint(0, 0)), m_menu->sizeHint());
    m_menu->popup(insideWindowOf(this, wanted).topLeft());
}

} // namespace varnhold
