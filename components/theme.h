#pragma once
// The kit's light theme: the values the components call "the theme's".
#include "components/textstyle.h"

#include <QRgb>
#include <optional>

namespace varnhold {

struct Theme {
    QRgb hoverColor = 0x0A000000;        // the gesture detector's fading circle
    QRgb splashColor = 0x66C8C8C8;       // the gesture detector's ripple
    QRgb focusColor = 0x1F000000;        // what has keyboard focus, drawn like the hover circle
    QRgb primaryColor = 0xFF2196F3;      // blue
    double buttonHeight = 36;            // raised button, when no height is given
    double buttonMinWidth = 88;          // raised button, when no width is given
    QRgb buttonSplashColor = 0x66C8C8C8; // raised and flat buttons while pressed
    QRgb buttonHoverColor = 0x0A000000;  // flat buttons under the pointer
    // What a text without a style of its own takes.
    TextLook defaultTextStyle{.color = 0xDD000000, .fontSize = 14};
    // The first subtitle style; inputs fall back to black 12 px when it is absent.
    std::optional<TextLook> subtitle1 = TextLook{.color = 0xDD000000, .fontSize = 16};
    QRgb hintColor = 0x99000000;  // input fields: hint colour, resting label without a colour of its own
    QRgb errorColor = 0xFFD32F2F; // input fields: error line, error border without one of its own

    // Dialogs, forms and menus, with the values their descriptions leave open chosen here.
    // (A popup's dimmed barrier off the desktop is the navigator's: black at 54 %.)
    QRgb accentColor = 0xFF448AFF;          // blue accent: the labels of the dialog buttons
    QRgb accentColor700 = 0xFF2962FF;       // blue accent, shade 700: the about form's OK button
    QRgb dialogIconColor = 0xFFF44336;      // red: the warning icon of the dialog panels
    QRgb dialogTitleBandColor = 0xFFF5F5F5; // the panel's title band: the card's own colour
    double dialogMinWidth = 280;            // a panel without buttons: its content's width, at least this

    // What the kit leaves to the theme and the light theme of a blue primary swatch gives:
    QRgb appBarColor = 0xFF2196F3;     // the app bar's background (the primary colour)
    QRgb appBarForeground = 0xFFFFFFFF; // its icons
    TextLook appBarTitleStyle{.color = 0xFFFFFFFF, .fontSize = 20, .fontWeight = 500};
    double appBarElevation = 4;        // when the bar names none
    QRgb progressColor = 0xFF2196F3;   // the phone's busy spinner
};

// The current theme (light defaults until setTheme).
const Theme& theme();
void setTheme(const Theme& theme);

} // namespace varnhold
