#pragma once
// A flat button: a large glyph over a small white caption. It is a platform button (a
// QAbstractButton): Space and Return press it, and it tints its face under the pointer,
// with keyboard focus and while pressed.
#include "components/iconfont.h"

#include <QAbstractButton>
#include <QRgb>
#include <QTimer>
#include <functional>

namespace varnhold {

class VqText;
class vqIcons;

class ImageFlatButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double glyphSize = 40;
    static constexpr double padding = 10;
    static constexpr double captionGap = 5;

    ImageFlatButton(const vqIconData& icon, QRgb color, std::function<void()> onPressed, const QString& text,
                    QWidget* parent = nullptr);

    void setProps(const vqIconData& icon, QRgb color, std::function<void()> onPressed, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply();

    vqIconData m_icon;
    QRgb m_color;
    std::function<void()> m_onPressed;
    QString m_text;
    // Parts, named for tests: glyph, caption.
    vqIcons* m_glyph = nullptr;
    VqText* m_caption = nullptr;
    QTimer m_holdTimer; // a press held this long is a long press, not a click
    bool m_longPressed = false;
};

} // namespace varnhold
