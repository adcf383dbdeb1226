#pragma once
// The platform's icon button as the kit uses it (tool bars, pop-up menu buttons, app bar
// actions): flat, a glyph as its icon, a tooltip; Tab reaches it, Space and Return press
// it, and its face is tinted while it has the focus.
#include "components/iconfont.h"

#include <QRgb>
#include <QString>
#include <QToolButton>

namespace varnhold {

class KitToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit KitToolButton(QWidget* parent = nullptr);

    // The glyph in a square of `side`, the button `side` plus `padding` on each side. The
    // tooltip is shown as written and names the button for a screen reader.
    void setLook(const vqIconData& icon, QRgb color, int side, int padding, const QString& tooltip);
    // On a coloured bar the platform's raised hover face (light, under a light glyph) is
    // left out: hovered or pressed, the button shows this tint behind its glyph instead.
    void setHoverTint(QRgb tint);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_hoverTint = 0;
    bool m_ownHover = false;
};

} // namespace varnhold
