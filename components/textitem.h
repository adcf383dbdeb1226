#pragma once
// One painted text of the kit: plain text in a look, with shadows and a fade-out where
// it overflows, inside its own margins. The text components are built from these.
#include "components/overflow.h"
#include "components/painting.h"
#include "components/textstyle.h"

#include <QLayoutItem>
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

// How a text's size follows the platform's text scale: `fixed`, laid out at a scale of
// exactly 1; `platform`, following TextScale.
enum class TextScaling { fixed, platform };

// What a text is made of and how it measures, for the widget it lies on (whose default
// text style and text scale it takes). A TextItem is one; the kit's texts paint their side
// texts with others. The setters say whether anything changed.
class TextPart {
public:
    explicit TextPart(const QWidget* host)
        : m_host(host)
    {
    }

    bool setText(const QString& text);
    bool setLook(const TextLook& look);
    bool setStyleOverDefault(const TextStyle& style);
    bool setAlign(TextAlign align);
    bool setMaxLines(int maxLines); // 1: one line without wrapping
    bool setMargins(const QMarginsF& margins);
    bool setScaling(TextScaling scaling);

    const QString& text() const { return m_text; }
    TextLook look() const;
    TextAlign align() const { return m_align; }
    int maxLines() const { return m_maxLines; }
    QMarginsF margins() const { return m_margins; }
    double scale() const;

    // The laid-out text, kept while nothing it is made of changes.
    TextBlock block() const;
    QRectF textBox(const QRectF& rect) const;
    double overflowReach() const;
    QSize sizeHint() const;
    int heightForWidth(int width) const;
    // The text in `rect` (its margins inside), with its shadows or without.
    void paint(QPainter& painter, const QRectF& rect, bool withShadows) const;
    void paintShadows(QPainter& painter, const QRectF& rect) const;

private:
    const QWidget* m_host;
    QString m_text;
    TextLook m_look;
    std::optional<TextStyle> m_overDefault;
    TextAlign m_align = TextAlign::left;
    int m_maxLines = 1;
    QMarginsF m_margins;
    TextScaling m_scaling = TextScaling::fixed;
    mutable std::optional<TextBlock> m_block;
};

// A text painted by the widget it lies on instead of being a widget: laid out in that
// widget's box layout as a TextItem would be (what it needs along its line, any width
// given across it) and painted by a TextSurface. A hidden one takes no room.
class PaintedText : public QLayoutItem {
public:
    PaintedText(QWidget* host, Qt::Orientation along);

    TextPart& part() { return m_part; }
    const TextPart& part() const { return m_part; }
    // After a change to the part: its new size reaches the layout, its text the screen.
    void changed();
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    void setExpanding(bool expanding);

    void paint(QPainter& painter) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool isEmpty() const override { return !m_shown; }
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override { return m_rect; }
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    QWidget* m_host;
    Qt::Orientation m_along;
    TextPart m_part;
    bool m_shown = false;
    bool m_expanding = false;
    QRect m_rect;
};

// A widget that paints the texts laid out on it (a kit text's box and row).
class TextSurface : public QWidget {
    Q_OBJECT
public:
    explicit TextSurface(QWidget* parent = nullptr);
    void addText(const PaintedText* text) { m_texts.push_back(text); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<const PaintedText*> m_texts;
};

// Its shadows reach beyond its box: inside a component they are drawn by the components
// around it (see overflow.h), under every text; alone, the item draws them inside its box.
class TextItem : public QWidget, public Overflowing {
    Q_OBJECT
public:
    using Scaling = TextScaling;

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

    const QString& text() const { return m_part.text(); }
    // The look the item draws with now.
    TextLook look() const { return m_part.look(); }
    TextAlign align() const { return m_part.align(); }
    int maxLines() const { return m_part.maxLines(); }
    QMarginsF margins() const { return m_part.margins(); }
    double scale() const { return m_part.scale(); }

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

    TextPart m_part{this};
    bool m_expanding = false;
};

} // namespace varnhold
