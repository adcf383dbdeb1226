#pragma once
// The desktop frame of a form shown in a popup route: a fixed-width panel with a title bar
// and a close icon, a scrollable body holding the caller's form and a bar of action
// buttons from the shared button-set table. A tap on an action reports a ModalFormReturn;
// the form never closes itself on an action: its caller closes the route.
#include "components/dialogresults.h"

#include <QMarginsF>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace varnhold {

class DialogButtonBar;
class VqGestureDetector;
class VqText;
class vqIcons;

// The form's sizes for a platform text scale, a body margin and what was measured after
// the first frame (nothing until then: each value 0).
struct ModalFormMeasures {
    double areaHeight = 0;
    double titleBarHeight = 0;
    double buttonBarHeight = 0;
};

inline constexpr double modalFormMaxTextScale = 1.3;

struct ModalFormSizes {
    double textScale = 1;     // min(platform, 1.3)
    double panelWidth = 400;  // 400 x textScale, never narrower than body and margins
    double bodyWidth = 400;   // min(400, panel width - horizontal margins)
    double bodyMinHeight = 100;
    double bodyMaxHeight = 600; // area - title bar - button bar - 20 once all three are known, at least 100

    bool operator==(const ModalFormSizes&) const = default;
};

ModalFormSizes modalFormSizes(double platformScale, const QMarginsF& bodyMargin, const ModalFormMeasures& measured);

// The named parameters of CustomModalForm, in alphabetical order.
struct CustomModalFormProps {
    QRgb backgroundColor = 0xFFF5F5F5;
    QMarginsF bodyMargin{15, 5, 15, 5};
    QRgb borderColor = 0xFFEBEBEB;
    std::function<void(const ModalFormReturn&)> onResult{};
    QString title{};
};

class CustomModalForm : public QWidget {
    Q_OBJECT
public:
    using Props = CustomModalFormProps;

    static constexpr double radius = 8;
    static constexpr QRgb titleColor = 0xFF646464;
    static constexpr QRgb closeIconColor = 0xFF787878;
    static constexpr QRgb closeIconHoverColor = 0xFFF44336; // red
    static constexpr double closeIconSize = 30;

    // The body becomes the form's.
    CustomModalForm(QWidget* body, ModalFormActionButtons buttons, Props props = {}, QWidget* parent = nullptr);

    // A rebuild; another body replaces the old one, which is deleted.
    void setProps(QWidget* body, ModalFormActionButtons buttons, Props props);

    // While busy (the owner is still handling a result, a save say), the action buttons
    // and the close icon do nothing: a second "Ok" cannot save twice, nor the close icon
    // close the form under a save. The owner clears it when it is done.
    void setBusy(bool busy) { m_busy = busy; }
    bool isBusy() const { return m_busy; }

    const ModalFormSizes& sizes() const { return m_sizes; }
    const ModalFormMeasures& measures() const { return m_measures; }
    QRgb closeIconCurrentColor() const { return m_closeColor; }
    QWidget* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void applySizes();
    void fitBodyWidth();
    void measure();
    void report(dialogResults result);
    void closeByIcon();
    void setCloseColor(QRgb color);

    ModalFormActionButtons m_buttons;
    Props m_props;
    ModalFormTitleStyles m_titleStyle = ModalFormTitleStyles::none;
    std::vector<ModalFormCheckOption> m_checkOptions;
    QRgb m_closeColor = closeIconColor;
    ModalFormMeasures m_measures;
    ModalFormSizes m_sizes;
    bool m_measureQueued = false;
    bool m_busy = false;
    bool m_reporting = false;
    // Parts, named for tests: titleBar, title, closeIcon (the detector), bodyScroll,
    // bodyFrame, buttonBar.
    QVBoxLayout* m_column = nullptr;
    QWidget* m_titleBar = nullptr;
    VqText* m_title = nullptr;
    VqGestureDetector* m_closeIcon = nullptr;
    vqIcons* m_closeGlyph = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_bodyFrame = nullptr;
    QPointer<QWidget> m_body;
    DialogButtonBar* m_bar = nullptr;
};

} // namespace varnhold
