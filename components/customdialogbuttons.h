#pragma once
// The general dialog panel: an optional title band, message title, icon and message, a
// content component and a bar of buttons from the shared table, on a light grey card with
// a soft shadow. A tap reports a dialogReturn and, when canClose, closes the panel's route.
#include "components/dialogpanel.h"

#include <vector>

namespace varnhold {

// The named parameters of CustomDialogButtons, in alphabetical order. Move-only: it hands
// over the content.
struct CustomDialogButtonsProps {
    double borderRadius = 14;
    bool canClose = true;
    std::optional<std::vector<dialogCheckOption>> checkOptions{}; // none: an empty list
    OwnedWidget dialogContent{};
    QString dialogTitle{};
    std::optional<vqIconData> messageIcon{};
    QRgb messageIconColor = 0xFFF44336; // red
    QString messageText{};
    QString messageTitle{};
};

class CustomDialogButtons : public DialogPanel {
    Q_OBJECT
public:
    using Props = CustomDialogButtonsProps;

    static constexpr QRgb cardColor = 0xFFF5F5F5;

    CustomDialogButtons(dialogButtons buttons, OnResult onResult, Props props = {}, QWidget* parent = nullptr);

    // A rebuild; the check-option list stays the one of the first build.
    void setProps(dialogButtons buttons, OnResult onResult, Props props);

    bool canClose() const { return m_canClose; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool closesAfterResult() const override { return m_canClose; }
    void apply(Props props);
    void paintCard(QPainter& painter) const;

    dialogButtons m_buttons;
    bool m_canClose = true;
    double m_radius = 14;
    // Parts, named for tests: titleBand, title (and those of DialogPanel).
    QWidget* m_titleBand = nullptr;
    VqText* m_title = nullptr;
};

} // namespace varnhold
