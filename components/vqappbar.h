#pragma once
// The title bar of the phone pages: a title at the start and actions at the end, on the
// theme's app bar colour, 60 high, with an elevation. Before the title, as the platform's
// own bar does: a back arrow while the page's route has another under it (a tap closes the
// route with no value), then the menu icon when the page has a side menu.
#include "components/ownedwidget.h"
#include "components/painting.h"
#include "components/textstyle.h"

#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace varnhold {

class VqText;

// The named parameters of VqAppBar, in alphabetical order. Move-only: it hands over the actions.
struct VqAppBarProps {
    std::vector<OwnedWidget> actions{};
    std::optional<double> elevation{}; // none: the theme's
    // The page has a side menu: the menu icon opens it (beside the back arrow when a route lies below).
    std::function<void()> onOpenDrawer{};
};

class VqAppBar : public QWidget {
    Q_OBJECT
public:
    using Props = VqAppBarProps;

    static constexpr int barHeight = 60;
    static constexpr QRgb hoverTint = 0x3DFFFFFF; // white at 24 % under a hovered action

    struct Look {
        QRgb background = 0;
        TextLook titleStyle{};
        double elevation = 0;
        std::vector<BoxShadow> shadows{};

        bool operator==(const Look&) const = default;
    };
    static Look resolve(const Props& props);

    // The actions become the bar's; as with every container, a rebuild that hands none
    // keeps the ones it has, and handing others deletes the old ones.
    explicit VqAppBar(const QString& text, Props props = {}, QWidget* parent = nullptr);

    void setProps(const QString& text, Props props);
    const QString& text() const { return m_text; }
    const Look& look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int leadingSlot = 56; // the width of the back arrow's or the menu icon's place

    enum class Leading { none, back, menu, backAndMenu };
    Leading leading() const { return m_leadingKind; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void apply(const QString& text, Props props);
    void updateLeading();
    void paintBar(QPainter& painter) const;

    QString m_text;
    Look m_look;
    // Parts, named for tests: title, actions (and the action widgets in it, in order),
    // leading (the back arrow or the menu icon).
    QHBoxLayout* m_row = nullptr;
    QWidget* m_leading = nullptr;
    QWidget* m_back = nullptr; // in m_leading: the arrow, then the menu icon
    QWidget* m_menu = nullptr;
    Leading m_leadingKind = Leading::none;
    std::function<void()> m_onOpenDrawer;
    QMetaObject::Connection m_routesWatch;
    VqText* m_title = nullptr;
    QWidget* m_actions = nullptr;
    std::vector<QPointer<QWidget>> m_actionWidgets;
};

} // namespace varnhold
