#pragma once
// The kit's text: a main text with up to four side texts, an icon, a prefix and a
// suffix, a shadow, a box with a background and a bottom border, a preset style and an
// optional tap handler.
#include "components/textstyle.h"
#include "components/vqgesturedetector.h"
#include "core/enums.h"

#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QPainter;
class QVBoxLayout;

namespace varnhold {

class TextItem;

class WidgetSlot;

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
QString toString(VqTextStyles value);

// How a main text is styled once the parameters and the preset are weighed.
struct MainTextStyle {
    // True: `style` over the surrounding default text style; false: `look` as it is.
    bool overDefault = false;
    TextStyle style{};
    TextLook look{};

    bool operator==(const MainTextStyle&) const = default;
};

// The named parameters of VqText, in the order of its table.
struct VqTextProps {
    QWidget* icon = nullptr;
    double iconTextSpacing = 5;
    QMarginsF margin{};
    bool multiLines = false;
    std::function<void()> onTap{};
    QMarginsF padding{};
    QWidget* prefix = nullptr;
    VqTextStyles style = VqTextStyles::none;
    QWidget* suffix = nullptr;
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

class VqText : public QWidget {
    Q_OBJECT
public:
    using Props = VqTextProps;

    // What one build shows: the parameters once the preset has overridden what it names,
    // the box's two hidden values and the main text's style.
    struct Look {
        Props props{};
        QRgb background = 0x00000000;
        double bottomBorderWidth = 0; // 0: no border
        QRgb bottomBorderColor = 0x00000000;
        bool textOnly = false;
        MainTextStyle main{};
    };
    static Look resolve(const Props& props);

    // Widgets handed in as icon, prefix or suffix become the text's; one that a later
    // setProps no longer names is deleted.
    explicit VqText(const QString& text, const Props& props = {}, QWidget* parent = nullptr);

    void setProps(const QString& text, const Props& props);
    const QString& text() const { return m_text; }
    const Look& look() const { return m_look; }

    // Parts, for callers that measure or probe them.
    TextItem* mainText() const { return m_main; }
    VqGestureDetector* detector() const { return m_detector; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();
    void paintBox(QPainter& painter) const;
    void wrapForTaps(bool wanted);

    QString m_text;
    Look m_look;
    QVBoxLayout* m_boxLayout = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    TextItem* m_above = nullptr;
    TextItem* m_below = nullptr;
    TextItem* m_before = nullptr;
    TextItem* m_main = nullptr;
    TextItem* m_after = nullptr;
    WidgetSlot* m_icon = nullptr;
    QWidget* m_gap = nullptr;
    WidgetSlot* m_prefix = nullptr;
    WidgetSlot* m_suffix = nullptr;
    QPointer<VqGestureDetector> m_detector;
};

} // namespace varnhold
