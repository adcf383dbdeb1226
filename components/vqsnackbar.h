#pragma once
// The system's feedback bar in six preset styles, and the per-page host that shows one
// bar at a time at the bottom of its page.
#include "components/iconfont.h"
#include "components/textstyle.h"
#include "components/enumnames.h"
#include "core/enums.h"

#include <QPointer>
#include <QRgb>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

namespace varnhold {

class AnimationController;

enum class VqSnackBarStyles { none, warning, error1, deletion, information, formvalidationerror };
template <>
struct EnumInfo<VqSnackBarStyles> {
    static constexpr const char* name = "VqSnackBarStyles";
    static constexpr std::array<const char*, 6> values{"none",     "warning",     "error1",
                                                       "deletion", "information", "formvalidationerror"};
static_assert(namesEveryValue<VqSnackBarStyles, VqSnackBarStyles::formvalidationerror>());
};
QString toString(VqSnackBarStyles value);

// The named parameters of VqSnackBar.
struct VqSnackBarProps {
    QString text{};
};

// A finished bar: hand it to the page's SnackBarHost. It draws itself (so that it can
// fade in as a whole) and holds no state.
class VqSnackBar : public QWidget {
    Q_OBJECT
public:
    using Props = VqSnackBarProps;

    static constexpr double elevation = 8;
    static constexpr double iconRightPadding = 10;
    // Room between the bar's edges and its row.
    static constexpr QMarginsF padding{16, 14, 16, 14};

    // What a style shows. An empty title or message is not shown; no icon, no icon room.
    struct Look {
        QRgb background = 0;
        std::optional<vqIconData> icon{};
        QRgb iconColor = 0;
        double iconSize = 0;
        QString title{};
        TextLook titleLook{};
        double titleBottomPadding = 0;
        QString message{};
        TextLook messageLook{};
        int durationMs = 0;

        bool operator==(const Look&) const = default;
    };
    static Look resolve(VqSnackBarStyles style, const Props& props);

    explicit VqSnackBar(VqSnackBarStyles style, Props props = {}, QWidget* parent = nullptr);

    VqSnackBarStyles style() const { return m_style; }
    const Look& look() const { return m_look; }

    // The host fades the bar in: 0 transparent, 1 opaque.
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Parts;
    Parts layoutFor(double width) const;

    VqSnackBarStyles m_style;
    Look m_look;
    double m_opacity = 1;
};

// The messenger of one page: it shows one bar at a time across the bottom of the page,
// over whatever lies there, for the bar's duration. A new bar replaces the one showing at
// once and slides and fades in.
class SnackBarHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int entryMs = 250;

    // The host of the page the context belongs to (a popup's context gets the page under
    // the popups; a context outside any navigator, its window), made on first use.
    static SnackBarHost* of(QWidget* context);

    // Tests: every bar's duration is multiplied by the factor (1 when the run starts).
    static void setDurationScale(double factor);

    void showSnackBar(std::unique_ptr<VqSnackBar> bar);
    // The bar showing, or null once its time is up.
    VqSnackBar* current() const { return m_bar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBarHost(QWidget* page);
    ~SnackBarHost() override;
    void place();
    void dismiss();

    QWidget* m_page;
    QPointer<VqSnackBar> m_bar;
    QPointer<QWidget> m_shadow; // beside the host, over the page
    // Named "entryController".
    AnimationController* m_entry = nullptr;
    QTimer m_timer;
};

} // namespace varnhold
