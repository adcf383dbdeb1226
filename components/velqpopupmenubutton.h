#pragma once
// An icon button that drops a list of commands, with dividers and check marks, and
// reports the key of the one chosen.
#include "components/iconfont.h"
#include "components/kittoolbutton.h"

#include <QIcon>
#include <QRgb>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace varnhold {

struct velqPopupMenuItem {
    QString key{}; // "divider" or "" make a divider line
    QString text{};
    QIcon icon{};  // shown when `checked` is absent
    // true: a check mark in place of the icon; false: the same mark, fully transparent,
    // so that the label keeps its place.
    std::optional<bool> checked{};

    bool isDivider() const { return key.isEmpty() || key == QStringLiteral("divider"); }
};

// The named parameters of velqPopupMenuButton, in alphabetical order.
struct velqPopupMenuButtonProps {
    QRgb color = 0x8A000000; // the icon's
    vqIconData icon{};
    std::vector<velqPopupMenuItem> items{};
    std::function<void(const QString& key)> onSelected{};
    QString tooltip{};
};

class velqPopupMenuButton : public KitToolButton {
    Q_OBJECT
public:
    using Props = velqPopupMenuButtonProps;

    static constexpr int buttonSide = 48;
    static constexpr int iconSide = 24;
    static constexpr int entryHeight = 48;
    static constexpr int dividerHeight = 16;
    static constexpr QRgb checkColor = 0x8A000000;
    static vqIconData checkIcon();

    explicit velqPopupMenuButton(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return m_props; }

private:
    void openMenu();
    void buildEntries();

    Props m_props;
    // Parts, named for tests: menu (the drop-down list, its entries made anew from the
    // items each time it opens).
    QMenu* m_menu = nullptr;
};

} // namespace varnhold
