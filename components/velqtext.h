#pragma once
// The older twin of VqText: one row (icon, prefix, main text, text after, suffix) in a
// box with a background colour, row alignments and a choice of filling the width.
#include "components/textstyle.h"
#include "components/vqgesturedetector.h"
#include "core/enums.h"

#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QPainter;
class QSpacerItem;
class QVBoxLayout;

namespace varnhold {

class TextItem;

class WidgetSlot;

enum class velqTextStyles {
    none,
    textonly,
    settingtitle,
    settingline,
    settingdisableline,
    settinglinenoborder,
    drawerlinenoborder,
    drawerlinesingleborder,
    drawerlinewideborder
};
template <>
struct EnumInfo<velqTextStyles> {
    static constexpr const char* name = "velqTextStyles";
    static constexpr std::array<const char*, 9> values{
        "none",          "textonly", "settingtitle", "settingline", "settingdisableline", "settinglinenoborder",
        "drawerlinenoborder", "drawerlinesingleborder", "drawerlinewideborder"};
};
QString toString(velqTextStyles value);

// The named parameters of velqText, in the order of its table.
struct velqTextProps {
    QRgb backColor = 0x00000000;
    MainAxisAlignment horizontalAlignment = MainAxisAlignment::start;
    QWidget* icon = nullptr;
    double iconTextSpacing = 5;
    QMarginsF margin{};
    std::function<void()> onTap{};
    QMarginsF padding{};
    QWidget* prefix = nullptr;
    bool singleLine = true;
    velqTextStyles style = velqTextStyles::none;
    QWidget* suffix = nullptr;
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
    QRgb textColor = 0xFF000000;
    double textFontSize = 12;
    FontStyle textFontStyle = FontStyle::normal;
    int textFontWeight = 400;
    QMarginsF textMargin{};
    bool textShadow = false;
    double textShadowBlurRadius = 5;
    QRgb textShadowColor = 0x50000000;
    QPointF textShadowOffset{2, 2};
    CrossAxisAlignment verticalAlignment = CrossAxisAlignment::center;
    bool widthExpanded = true;
};

class velqText : public QWidget {
    Q_OBJECT
public:
    using Props = velqTextProps;

    // What one build shows, once the preset has overridden what it names.
    struct Look {
        Props props{};
        QRgb background = 0x00000000;
        double bottomBorderWidth = 0;
        QRgb bottomBorderColor = 0x00000000;
        bool textOnly = false;
        TextLook main{};
    };
    static Look resolve(const Props& props);

    explicit velqText(const QString& text, const Props& props = {}, QWidget* parent = nullptr);

    void setProps(const QString& text, const Props& props);
    const QString& text() const { return m_text; }
    const Look& look() const { return m_look; }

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
    QHBoxLayout* m_row = nullptr;
    QSpacerItem* m_lead = nullptr;
    QSpacerItem* m_trail = nullptr;
    WidgetSlot* m_icon = nullptr;
    QWidget* m_gap = nullptr;
    WidgetSlot* m_prefix = nullptr;
    TextItem* m_main = nullptr;
    TextItem* m_after = nullptr;
    WidgetSlot* m_suffix = nullptr;
    QPointer<VqGestureDetector> m_detector;
};

} // namespace varnhold
