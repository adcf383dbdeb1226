#pragma once
// One painted text of the kit: plain text in a look, with shadows and a fade-out where
// it overflows, inside its own margins. The text components are built from these.
#include "components/painting.h"
#include "components/textstyle.h"

#include <QGraphicsEffect>
#include <QMarginsF>
#include <QWidget>
#include <functional>
#include <vector>

namespace varnhold {

class TextItem;

// The text style that texts without a style of their own take inside a subtree (an app
// bar's title style, say); the theme's default text style elsewhere.
class DefaultTextStyle {
public:
    static void setFor(QWidget* root, const TextLook& look);
    static TextLook of(const QWidget* widget);
};

// Draws the shadows of the text items inside a component under the component, so that
// they reach beyond the edges of the items and of the component itself (painting inside
// a widget stops at its edges). The component's own box (background, border) is drawn by
// `paintBelow` under the shadows: a component must not paint it in its paintEvent while
// the effect is on (see TextShadowEffect::on).
class TextShadowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    // Puts the effect on the component when one of its visible text items has shadows,
    // takes it off otherwise.
    static void update(QWidget* component, std::function<void(QPainter&)> paintBelow);
    static bool on(const QWidget* component);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    explicit TextShadowEffect(QWidget* component);
    std::vector<TextItem*> shadowedItems() const;

    QWidget* m_component;
    std::function<void(QPainter&)> m_paintBelow;
};

class TextItem : public QWidget {
    Q_OBJECT
public:
    // `fixed`: laid out at a text scale of exactly 1; `platform`: follows TextScale.
    enum class Scaling { fixed, platform };

    explicit TextItem(QWidget* parent = nullptr);
    TextItem(const QString& text, const TextLook& look, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setLook(const TextLook& look);
    // Draw with `style` over the default text style of wherever the item sits.
    void setStyleOverDefault(const TextStyle& style);
    void setAlign(TextAlign align);
    void setMaxLines(int maxLines); // 1: one line without wrapping
    void setMargins(const QMarginsF& margins);
    void setScaling(Scaling scaling);
    // Expanding: takes all the width it is given; otherwise it takes what it needs and
    // may shrink below that.
    void setExpanding(bool expanding);

    const QString& text() const { return m_text; }
    // The look the item draws with now.
    TextLook look() const;
    TextAlign align() const { return m_align; }
    int maxLines() const { return m_maxLines; }
    QMarginsF margins() const { return m_margins; }
    double scale() const;

    // The laid-out text as it would be painted now.
    TextBlock block() const;
    // The box the text is painted in (the item less its margins).
    QRectF textBox() const;
    // True when an enclosing component's TextShadowEffect draws this item's shadows.
    bool shadowsDrawnByComponent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void changed();

    QString m_text;
    TextLook m_look;
    std::optional<TextStyle> m_overDefault;
    TextAlign m_align = TextAlign::left;
    int m_maxLines = 1;
    QMarginsF m_margins;
    Scaling m_scaling = Scaling::fixed;
    bool m_expanding = false;
};

} // namespace varnhold
