#pragma once
// Start-up of the component kit and the small helpers every component shares.
#include <QString>
#include <Qt>

class QAbstractButton;
class QBoxLayout;
class QKeyEvent;
class QLayout;
class QWidget;

namespace varnhold {

// Makes DejaVu Sans (14 px, the default text style) the application font and registers
// the icon fonts found in <dataDir>/fonts. An empty dataDir means the "data" folder
// beside the program. Returns false when an icon font file is missing or unreadable
// (the texts still work; glyphs then draw as empty boxes). Call after QApplication exists.
bool initKit(const QString& dataDir = {});
// The two halves of initKit. The text font is cheap; the icon fonts are registered once
// (later calls give the first call's answer), so a program can register them off its first
// frame's path and call this again before anything draws a glyph.
void initKitTextFont();
bool initKitIconFonts(const QString& dataDir = {});
// Every window of the application settles its pending layouts before it paints a frame, so
// a frame shows each changed text at its new size (initKitTextFont calls it; once is enough).
void settleLayoutsBeforePaint();

// The folder initKit looked in for the icon fonts ("<data>/fonts").
QString kitFontsDir(const QString& dataDir = {});

// Applies a component's `visible` value: false hides the widget (it then takes no space
// in a layout); true shows it again only if `visible` had hidden it, so a widget
// without a parent never pops up as a window.
void applyVisible(QWidget* widget, bool visible);

// A layout's alignment of `widget` and a box layout's stretch of it. Qt invalidates the
// layout at each call, which re-lays out every layout up to the window: a rebuild that
// hands in the same values leaves the layouts alone.
void setLayoutAlignment(QLayout* layout, QWidget* widget, Qt::Alignment alignment);
void setLayoutStretch(QBoxLayout* layout, QWidget* widget, int stretch);

// Puts a focusable part made inside a component that already sits in a window at the
// component's place in the Tab order (Qt adds a new widget at the end of its window's).
void keepTabPlace(QWidget* part, QWidget* component);

// Return and Enter press a platform button of the kit as Space does (a click, once per
// press). True when the key was one of them.
bool clickOnReturn(QAbstractButton* button, QKeyEvent* event);

// A tooltip that shows `text` as it stands: the platform guesses rich text in tooltips,
// so a text that looks like markup is escaped inside a rich-text wrapper.
QString plainToolTip(const QString& text);

// The platform's text scale factor (1.0 on the desktop) and the per-panel limit some
// panels put on it. Texts that follow the platform scaling multiply their sizes by
// effective(widget): the platform factor, lowered to the smallest limit set on the
// widget or one of its ancestors.
class TextScale {
public:
    static double platform();
    // Tests only: pretend the platform asks for another factor. Re-lays out every widget.
    static void setPlatform(double factor);
    // Texts inside `root` (itself included) never scale above maxFactor.
    static void limitSubtree(QWidget* root, double maxFactor);
    static double effective(const QWidget* widget);
};

} // namespace varnhold
