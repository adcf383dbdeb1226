#pragma once
// The desktop confirmation panel: the red warning icon and a message, an optional content
// and a bar of buttons, on a bordered light grey panel of limited width. A tap reports a
// dialogReturn and always closes the panel's route.
#include "components/dialogpanel.h"

#include <vector>

namespace varnhold {

// The named parameters of VqDialogButtons, in alphabetical order. Move-only: it hands over
// the content.
struct VqDialogButtonsProps {
    std::optional<std::vector<dialogCheckOption>> checkOptions{}; // none: an empty list
    OwnedWidget dialogContent{};
    QString messageText{};
    QString messageTitle{};
};

class VqDialogButtons : public DialogPanel {
    Q_OBJECT
public:
    using Props = VqDialogButtonsProps;

    static constexpr QRgb panelColor = 0xFFF5F5F5;
    static constexpr QRgb borderColor = 0xFFEBEBEB;
    static constexpr double radius = 14;
    // On the desktop: the width range and the cap on the text scale.
    static constexpr int desktopMinWidth = 200;
    static constexpr int desktopMaxWidth = 400;
    static constexpr double maxTextScale = 1.3;

    VqDialogButtons(dialogButtons buttons, OnResult onResult, Props props = {}, QWidget* parent = nullptr);

    void setProps(dialogButtons buttons, OnResult onResult, Props props);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool closesAfterResult() const override { return true; }
    void apply(Props props);

    dialogButtons m_buttons;
};

} // namespace varnhold
