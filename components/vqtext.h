#pragma once
// The kit's text: a main text with up to four side texts, an icon, a prefix and a
// suffix, a shadow, a box with a background and a bottom border, a preset style and an
// optional tap handler.
#include "components/boxedcontent.h"
#include "components/ownedwidget.h"
#include "components/textstyle.h"
#include "components/enumnames.h"
#include "core/enums.h"

#include <QMarginsF>
#include <QPointF>
#include <QRgb>
#include <functional>
#include <optional>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace varnhold {

class PaintedText;
class SlotItem;
class TextItem;
class TextSurface;

enum class VqTextStyles {
    none,
    textonly,
    settingtitle,
    settingline,
    settingdisableline,
    settinglinenoborder,
    drawerlinenoborder,
    drawerlinesingleborder,
    drawerlinewideborder,
    neumorphicpositive,
    neumorphicnegative
};
template <>
struct EnumInfo<VqTextStyles> {
    static constexpr const char* name = "VqTextStyles";
    static constexpr std::array<const char*, 11> values{
        "none",          "textonly", "settingtitle", "settingline", "settingdisableline", "settinglinenoborder",
        "drawerlinenoborder", "drawerlinesingleborder", "drawerlinewideborder", "neumorphicpositive",
        "neumorphicnegative"};
};
static_assert(namesEveryValue<VqTextStyles, VqTextStyles::neumorphicnegative>());
QString toString(VqTextStyles value);

// How a main text is styled once the parameters and the preset are weighed.
struct MainTextStyle {
    // True: `style` over the surrounding default text style; false: `look` as it is.
    bool overDefault = false;
    TextStyle style{};
    TextLook look{};

    bool operator==(const MainTextStyle&) const = default;
};

// The named parameters of VqText, in alphabetical order. Move-only: it hands over the
// icon, the prefix and the suffix.
struct VqTextProps {
    OwnedWidget icon{};
    double iconTextSpacing = 5;
    QMarginsF margin{};
    bool multiLines = false;
    std::function<void()> onTap{};
    QMarginsF padding{};
    OwnedWidget prefix{};
    VqTextStyles style = VqTextStyles::none;
    OwnedWidget suffix{};
    QString textAbove{};
    QRgb textAboveColor = 0x61000000;
    double textAboveFontSize = 8;
    QMarginsF textAboveMargin{};
    QString textAfter{};
    Qt::Alignment textAfterAlign = Qt::AlignCenter;
    QRgb textAfterColor = 0x61000000;
    double textAfterFontSize = 8;
    QMarginsF textAfterMargin{};
    bool textAfterShadow = false;
    double textAfterShadowBlurRadius = 5;
    QRgb textAfterShadowColor = 0x50000000;
    QPointF textAfterShadowOffset{2, 2};
    TextAlign textAlign = TextAlign::left;
    QString textBefore{};
    Qt::Alignment textBeforeAlign = Qt::AlignCenter;
    QRgb textBeforeColor = 0x61000000;
    double textBeforeFontSize = 8;
    QMarginsF textBeforeMargin{};
    QString textBelow{};
    TextAlign textBelowAlign = TextAlign::left;
    QRgb textBelowColor = 0x61000000;
    double textBelowFontSize = 8;
    QMarginsF textBelowMargin{};
    QRgb textColor = 0xFF000000;
    bool textExpanded = false;
    double textFontSize = 12;
    FontStyle textFontStyle = FontStyle::normal;
    int textFontWeight = 400;
    QMarginsF textMargin{};
    bool textShadow = false;
    double textShadowBlurRadius = 5;
    QRgb textShadowColor = 0x50000000;
    QPointF textShadowOffset{2, 2};
    std::optional<TextStyle> textStyle{};
    bool textWithoutStyle = false;
    bool visible = true;
};

class VqText : public BoxedContent {
    Q_OBJECT
public:
    using Props = VqTextProps;

    // What one build shows, once the preset has overridden what it names: the box, the
    // values the presets change and the main text's style. The other values are shown as
    // the Props give them.
    struct Look {
        Box box{};
        bool textOnly = false;
        QMarginsF padding{};
        TextAlign textAlign = TextAlign::left;
        bool textExpanded = false;
        MainTextStyle main{};
    };
    static Look resolve(const Props& props);

    // The icon, prefix and suffix become the text's; a later build without them deletes them.
    explicit VqText(const QString& text, Props props = {}, QWidget* parent = nullptr);

    void setProps(const QString& text, Props props);
    const QString& text() const { return m_text; }
    const Look& look() const { return m_look; }
    // The main text's item, where the text is drawn (its look and scale measure it).
    const TextItem* mainItem() const { return m_main; }

private:
    void apply(Props props);

    QString m_text;
    Look m_look;
    // Parts: above, row, icon, gap, prefix, before, mainText, after, suffix, below (and
    // content, tapArea from the box). The row and the main text are widgets, named for
    // tests; the others are layout items that partView describes.
    QVBoxLayout* m_column = nullptr;
    TextSurface* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    PaintedText* m_above = nullptr;
    PaintedText* m_below = nullptr;
    PaintedText* m_before = nullptr;
    TextItem* m_main = nullptr;
    PaintedText* m_after = nullptr;
    SlotItem* m_icon = nullptr;
    QSpacerItem* m_gap = nullptr;
    SlotItem* m_prefix = nullptr;
    SlotItem* m_suffix = nullptr;
};

} // namespace varnhold
