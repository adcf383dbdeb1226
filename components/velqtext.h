#pragma once
// The older twin of VqText: one row (icon, prefix, main text, text after, suffix) in a
// box with a background colour, row alignments and a choice of filling the width.
#include "components/boxedcontent.h"
#include "components/ownedwidget.h"
#include "components/textstyle.h"
#include "components/enumnames.h"
#include "core/enums.h"

#include <QMarginsF>
#include <QPointF>
#include <QRgb>
#include <functional>

class QHBoxLayout;
class QSpacerItem;

namespace varnhold {

class PaintedText;
class SlotItem;
class TextItem;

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
static_assert(namesEveryValue<velqTextStyles, velqTextStyles::drawerlinewideborder>());
QString toString(velqTextStyles value);

// The named parameters of velqText, in alphabetical order. Move-only: it hands over the
// icon, the prefix and the suffix.
struct velqTextProps {
    QRgb backColor = 0x00000000;
    MainAxisAlignment horizontalAlignment = MainAxisAlignment::start;
    OwnedWidget icon{};
    double iconTextSpacing = 5;
    QMarginsF margin{};
    std::function<void()> onTap{};
    QMarginsF padding{};
    OwnedWidget prefix{};
    bool singleLine = true;
    velqTextStyles style = velqTextStyles::none;
    OwnedWidget suffix{};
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

class velqText : public BoxedContent {
    Q_OBJECT
public:
    using Props = velqTextProps;

    // What one build shows, once the preset has overridden what it names: the box, the
    // padding and the main text's look. The other values are shown as the Props give them.
    struct Look {
        Box box{};
        bool textOnly = false;
        QMarginsF padding{};
        TextLook main{};
    };
    static Look resolve(const Props& props);

    // The icon, prefix and suffix become the text's; a later build without them deletes them.
    explicit velqText(const QString& text, Props props = {}, QWidget* parent = nullptr);

    void setProps(const QString& text, Props props);
    const QString& text() const { return m_text; }
    const Look& look() const { return m_look; }

private:
    void apply(Props props);

    QString m_text;
    Look m_look;
    // Parts: icon, gap, prefix, mainText, after, suffix (and content, tapArea from the
    // box). The main text is a widget, named for tests; the others are layout items that
    // partView describes.
    QHBoxLayout* m_row = nullptr;
    QSpacerItem* m_lead = nullptr;
    QSpacerItem* m_trail = nullptr;
    SlotItem* m_icon = nullptr;
    QSpacerItem* m_gap = nullptr;
    SlotItem* m_prefix = nullptr;
    TextItem* m_main = nullptr;
    PaintedText* m_after = nullptr;
    SlotItem* m_suffix = nullptr;
};

} // namespace varnhold
