#pragma once
// The plumbing of a component that draws a box around its content: the box (background,
// bottom border, inner spacing), a content widget that a tap handler wraps in a gesture
// detector, what a screen reader is told, and the glue that lets shadows and the tap
// feedback reach beyond the box. VqText and velqText are built on it; a subclass lays its
// parts out in content() and ends each build with finishBuild.
#include "components/vqgesturedetector.h"

#include <QMarginsF>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>

class QPainter;
class QVBoxLayout;

namespace varnhold {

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

protected:
    explicit BoxedContent(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

    // Ends a build: the box, the tap handler, and the text a screen reader reads (the
    // component is StaticText with that name; its tap area, if any, a Button).
    void finishBuild(const Box& box, Tap tap, const QString& text);

    void paintEvent(QPaintEvent* event) override;

private:
    void paintBox(QPainter& painter) const;
    void wrapForTaps(Feedback feedback);
    void unwrap();

    QVBoxLayout* m_boxLayout = nullptr;
    QWidget* m_content = nullptr;
    QPointer<VqGestureDetector> m_detector;
    Feedback m_feedback = Feedback::centred;
    std::function<void()> m_onTap;
    Box m_box;
    bool m_built = false;
};

} // namespace varnhold
