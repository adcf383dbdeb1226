#pragma once
// The plumbing of a component that draws a box around its content: the box (background,
// bottom border, inner spacing), a content widget that a tap handler wraps in a gesture
// detector, what a screen reader is told, and the glue that lets shadows and the tap
// feedback reach beyond the box. VqText and velqText are built on it; a subclass lays its
// parts out in content() and ends each build with finishBuild.
#include "components/textitem.h"
#include "components/vqgesturedetector.h"

#include <QMarginsF>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QLayoutItem;
class QPainter;
class QSpacerItem;
class QVBoxLayout;

namespace varnhold {

class SlotItem;

class BoxedContent : public QWidget {
    Q_OBJECT
public:
    // What the box draws around the content.
    struct Box {
        QRgb background = 0x00000000;
        QRgb bottomBorderColor = 0x00000000;
        double bottomBorderWidth = 0; // 0: no border
        QMarginsF margin{};           // between the box's edges and the (tappable) content

        bool operator==(const Box&) const = default;
    };

    // How the tap feedback is drawn.
    enum class Feedback {
        centred,              // at the centre, reaching beyond the box
        underTheFingerInside, // under the finger, kept inside the content
    };

    // A tap on the content: nothing when `onTap` is empty.
    struct Tap {
        std::function<void()> onTap{};
        Feedback feedback = Feedback::centred;
    };

    // A part of the text as a test sees it (the parts but the main text are no widgets):
    // where it lies in the component, whether it shows, its text and look, or the
    // component handed in for it. Nothing for a name the component has no part of.
    struct PartView {
        QRect geometry{};
        bool shown = false;
        QString text{};
        TextLook look{};
        QWidget* component = nullptr;
    };
    std::optional<PartView> partView(const QString& name) const;

protected:
    explicit BoxedContent(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

    // The parts around a text are made with it, as layout items of `host` (a TextSurface,
    // content() or one inside it) that a build shows or hides: a painted text, a place for
    // a handed-in component, the gap after the icon. None is a widget, so a part costs
    // nothing much while no build shows it.
    PaintedText* addText(const char* name, TextSurface* host, QBoxLayout* layout, Qt::Alignment alignment = {});
    SlotItem* addSlot(const char* name, QWidget* host, QBoxLayout* layout, Qt::Alignment alignment = {});
    QSpacerItem* addGap(const char* name, QBoxLayout* layout);

    // What a build gives a painted side text.
    struct SideText {
        QString text{};
        TextLook look{};
        TextAlign align = TextAlign::left;
        QMarginsF margins{};
        bool expanding = false;
        TextScaling scaling = TextScaling::platform;
    };
    static void showText(PaintedText* part, bool shown, const SideText& side);
    // The gap's width, 0 when it does not show.
    static void setGap(QSpacerItem* gap, QBoxLayout* layout, int width);
    // A part's alignment in its layout, left alone when it is the same.
    static void setItemAlignment(QLayout* layout, QLayoutItem* item, Qt::Alignment alignment);

    // Ends a build: the box, the tap handler, and the text a screen reader reads (the
    // component is StaticText with that name; its tap area, if any, a Button).
    void finishBuild(const Box& box, Tap tap, const QString& text);

    void paintEvent(QPaintEvent* event) override;

private:
    void paintBox(QPainter& painter) const;
    void wrapForTaps(Feedback feedback);
    void unwrap();

    struct NamedPart {
        QString name;
        QWidget* host = nullptr;
        PaintedText* text = nullptr;
        SlotItem* slot = nullptr;
        QSpacerItem* gap = nullptr;
    };

    QVBoxLayout* m_boxLayout = nullptr;
    TextSurface* m_content = nullptr;
    std::vector<NamedPart> m_parts;
    QPointer<VqGestureDetector> m_detector;
    Feedback m_feedback = Feedback::centred;
    std::function<void()> m_onTap;
    Box m_box;
    bool m_built = false;
};

} // namespace varnhold
