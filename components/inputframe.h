#pragma once
// The frame drawn around an input field: fill, the border of its state, the label and
// the error line under it. It hosts the field's content (an editor, a drop-down, a date
// face) as a child inside the inner padding.
//
// The label rests inside the field, at the text's size, while the field is empty and
// not focused; otherwise it floats at three quarters of that size: on the top edge of an
// outline, which leaves a gap for it, or above the content for the other borders.
#include "components/inputdecoration.h"
#include "components/textstyle.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

namespace varnhold {

struct InputFrameProps {
    InputFrameDecoration decoration{};
    bool empty = true; // the field shows no text
    bool focused = false;
    TextLook textLook{}; // the field's text: the label takes its size

    bool operator==(const InputFrameProps&) const = default;
};

class InputFrame : public QWidget {
    Q_OBJECT
public:
    using Props = InputFrameProps;

    // What one state draws.
    struct Look {
        InputBorder border{};
        QRgb fill = 0x00000000; // transparent: no fill
        QRgb hoverFill = 0x00000000;
        bool labelShown = false;
        bool labelFloating = false;
        QRgb labelColor = 0x00000000;
        std::optional<QString> errorLine{};
        QRgb errorColor = 0x00000000;

        bool operator==(const Look&) const = default;
    };
    static Look resolve(const Props& props);

    static constexpr double floatingLabelScale = 0.75;
    static constexpr double errorFontSize = 12;
    static constexpr double errorGap = 4;
    static constexpr double minimumBoxHeight = 48; // unless dense

    // The frame owns the content.
    explicit InputFrame(QWidget* content, const Props& props = {}, QWidget* parent = nullptr);

    // Another content in place of the current one, which is deleted.
    void setContent(QWidget* content);

    void setProps(const Props& props);
    const Props& props() const { return m_props; }
    const Look& look() const { return m_look; }
    QWidget* content() const { return m_content; }

    // A tap on the frame outside its content. A second click of a double click and a
    // press held past the long-press time do nothing.
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    // Where things are drawn at the current size.
    QRectF boxRect() const;
    QRectF labelRect() const;
    QRectF errorRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The focus is in the field and came from the keyboard.
    bool keyboardFocused() const;
    struct Geometry {
        QRectF box;
        QRectF content;
        QRectF label;
        QRectF error;
        double height = 0;
    };
    Geometry geometryFor(double width) const;
    QFont labelFont() const;
    void placeContent();

    Props m_props;
    Look m_look;
    QPointer<QWidget> m_content;
    std::function<void()> m_onTap;
    QElapsedTimer m_press;
    bool m_pressing = false;
    bool m_hovered = false;
};

} // namespace varnhold
