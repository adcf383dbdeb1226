#pragma once
// The kit's tool bar: a grey strip with a row of icon buttons (with tooltips) and thin
// vertical dividers; a press reports the entry's key.
#include "components/iconfont.h"
#include "components/painting.h"
#include "components/enumnames.h"
#include "core/enums.h"

#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;

namespace varnhold {

enum class VqButtonBarItemTypes { icon, iconbutton, divider, space };
template <>
struct EnumInfo<VqButtonBarItemTypes> {
    static constexpr const char* name = "VqButtonBarItemTypes";
    static constexpr std::array<const char*, 4> values{"icon", "iconbutton", "divider", "space"};
static_assert(namesEveryValue<VqButtonBarItemTypes, VqButtonBarItemTypes::space>());
};
QString toString(VqButtonBarItemTypes value);

struct VqButtonBarItem {
    QString key{};
    QString text{}; // the tooltip
    vqIconData icon{};
    VqButtonBarItemTypes type = VqButtonBarItemTypes::iconbutton;

    bool operator==(const VqButtonBarItem&) const = default;
};

class VqButtonBar : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb stripColor = 0xFFE6E6E6;
    static constexpr QRgb glyphColor = 0xFF448AFF;
    static constexpr int glyphSize = 24;
    static constexpr int buttonPadding = 8;
    static constexpr QRgb dividerColor = 0x32000000;
    static constexpr QSize dividerSize{1, 24};
    static const BoxShadow& shadow();

    VqButtonBar(std::vector<VqButtonBarItem> items, std::function<void(const QString& key)> onPressed,
                QWidget* parent = nullptr);

    // A rebuild: the entries are made again only when the items changed.
    void setProps(std::vector<VqButtonBarItem> items, std::function<void(const QString& key)> onPressed);
    const std::vector<VqButtonBarItem>& items() const { return m_items; }

    // What a press on an entry does: onPressed(key).
    void onPressedItem(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildEntries();
    void paintStrip(QPainter& painter) const;

    std::vector<VqButtonBarItem> m_items;
    std::function<void(const QString&)> m_onPressed;
    // Parts, named for tests: "button:<key>" for each icon button, "divider".
    QHBoxLayout* m_row = nullptr;
};

} // namespace varnhold
