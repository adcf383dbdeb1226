#pragma once
// One painted text of the kit: plain text in a look, with shadows and a fade-out where
// it overflows, inside its own margins. The text components are built from these.
#include "components/overflow.h"
#include "components/painting.h"
#include "components/textstyle.h"

#include <QMarginsF>
#include <QWidget>
#include <optional>
#include <vector>

namespace varnhold {


// The text style that texts without a style of their own take inside a subtree (an app
// bar's title style, say); the theme's default text style elsewhere.
class DefaultTextStyle {
public:
    static void setFor(QWidget* root, const TextLook& look);
    static TextLook of(const QWidget* widget);
};

// Its shadows reach beyond its box: inside a component they are drawn by the components
// around it (see overflow.h), under every text; alone, the item draws them inside its box.
class TextItem : public QWidget, public Overflowing {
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
    // True when an enclosing component's effect draws this item's shadows.
    bool shadowsDrawnByComponent() const;

    Layer overflowLayer() const override { return Layer::textShadow; }
    double overflowReach() const override;
    void paintOverflow(QPainter& painter) const override;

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
    mutable std::optional<TextBlock> m_block;
};

} // namespace varnhold
