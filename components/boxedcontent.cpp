#include "components/boxedcontent.h"

#include "components/accessibility.h"
#include "components/kit.h"
#include "components/overflow.h"

#include <QPainter>
#include <QVBoxLayout>

namespace varnhold {

namespace {

// An ink surface: the feedback stays inside the content it lies on.
class InkSurface : public VqGestureDetector {
public:
    using VqGestureDetector::VqGestureDetector;

    double overflowReach() const override { return 0; }
    void paintOverflow(QPainter& painter) const override
    {
        painter.save();
        painter.setClipRect(rect(), Qt::IntersectClip);
        VqGestureDetector::paintOverflow(painter);
        painter.restore();
    }
};

} // namespace

BoxedContent::BoxedContent(QWidget* parent)
    : QWidget(parent)
{
    m_boxLayout = new QVBoxLayout(this);
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_boxLayout->setSpacing(0);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    m_boxLayout->addWidget(m_content);
    setAccessible(this, {.role = QAccessible::StaticText});
}

void BoxedContent::finishBuild(const Box& box, Tap tap, const QString& text)
{
    const bool boxChanged = !m_built || box != m_box;
    const VqGestureDetector* detectorBefore = m_detector;
    m_built = true;
    m_box = box;
    m_boxLayout->setContentsMargins((box.margin + QMarginsF(0, 0, 0, box.bottomBorderWidth)).toMargins());
    m_onTap = std::move(tap.onTap);
    if (m_onTap)
        wrapForTaps(tap.feedback);
    else
        unwrap();

    setAccessible(this, {.role = QAccessible::StaticText, .name = text});
    if (m_detector)
        setAccessible(m_detector, {.name = text});
    // A rebuild in the same box leaves the layouts and the box alone: the parts that
    // changed ask for their own.
    const bool changed = boxChanged || m_detector != detectorBefore;
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintBox(painter); }}, changed);
    if (changed) {
        updateGeometry();
        update();
    }
}

void BoxedContent::wrapForTaps(Feedback feedback)
{
    if (m_detector && feedback != m_feedback)
        unwrap();
    m_feedback = feedback;
    if (m_detector)
        return;
    // A double-tap handler is installed, so a single tap waits for the double-tap time-out.
    VqGestureDetector::Props props;
    props.centerEffect = feedback == Feedback::centred;
    props.onDoubleTap = [] {};
    props.onLongPress = [] {};
    props.onPressed = [this] {
        const auto onTap = m_onTap;
        if (onTap)
            onTap();
    };
    m_boxLayout->removeWidget(m_content);
    if (feedback == Feedback::centred)
        m_detector = new VqGestureDetector(m_content, props, this);
    else
        m_detector = new InkSurface(m_content, props, this);
    m_detector->setObjectName(QStringLiteral("tapArea"));
    m_boxLayout->addWidget(m_detector);
    m_content->show();
    keepTabPlace(m_detector, this);
}

void BoxedContent::unwrap()
{
    if (!m_detector)
        return;
    m_detector->layout()->removeWidget(m_content);
    m_content->setParent(this);
    m_boxLayout->addWidget(m_content);
    m_content->show();
    m_detector->hide();
    m_detector->deleteLater();
    m_detector = nullptr;
}

void BoxedContent::paintBox(QPainter& painter) const
{
    if (qAlpha(m_box.background))
        painter.fillRect(rect(), QColor::fromRgba(m_box.background));
    const double border = m_box.bottomBorderWidth;
    if (border > 0 && qAlpha(m_box.bottomBorderColor))
        painter.fillRect(QRectF(0, height() - border, width(), border), QColor::fromRgba(m_box.bottomBorderColor));
}

void BoxedContent::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Overflow::paintBelow(this, painter, event->region());
}

} // namespace varnhold
