#include "components/velqpopupmenubutton.h"

#include "components/popupplacement.h"

#include "components/accessibility.h"
#include "components/vqicons.h"

#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace varnhold {

namespace {

// Entries 48 high, dividers 16 high, icons 24 wide.
class MenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const QStyleOptionMenuItem unchecked = asDrawn(option);
        if (type == CT_MenuItem && qstyleoption_cast<const QStyleOptionMenuItem*>(option))
            option = &unchecked;
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            const bool divider = item && item->menuItemType == QStyleOptionMenuItem::Separator;
            s.setHeight(divider ? velqPopupMenuButton::dividerHeight : velqPopupMenuButton::entryHeight);
        }
        return s;
    }
    // A checkable entry shows its mark as its icon: the style draws no check box of its own.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const QStyleOptionMenuItem unchecked = asDrawn(option);
        if (element == CE_MenuItem && qstyleoption_cast<const QStyleOptionMenuItem*>(option))
            option = &unchecked;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    static QStyleOptionMenuItem asDrawn(const QStyleOption* option)
    {
        QStyleOptionMenuItem item;
        if (const auto* given = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            item = *given;
            item.checkType = QStyleOptionMenuItem::NotCheckable;
            item.checked = false;
        }
        return item;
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
        // The mark is the icon; a screen reader hears it as the entry's checked state.
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(*item.checked);
        }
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
    // Opened from the keyboard or a screen reader (a click leaves the focus where it was),
    // the first entry is highlighted, so that the focus is in the menu.
    if (hasFocus()) {
        const QList<QAction*> entries = m_menu->actions();
        const auto first = std::find_if(entries.cbegin(), entries.cend(), [](QAction* a) { return !a->isSeparator(); });
        if (first != entries.cend())
            m_menu->setActiveAction(*first);
    }
}

} // namespace varnhold
