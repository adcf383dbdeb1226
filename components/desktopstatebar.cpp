#include "components/desktopstatebar.h"

#include "components/vqtext.h"

#include <QHBoxLayout>
#include <QPainter>

namespace varnhold {

namespace {
VqText::Props labelProps()
{
    return {.textColor = DesktopStateBar::textColor,
            .textFontSize = DesktopStateBar::fontSize,
            .textFontStyle = FontStyle::normal,
            .textFontWeight = 400};
}
} // namespace

DesktopStateBar::DesktopStateBar(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(barHeight);
    // It fills all of itself: what lies under it is never painted for it (a repaint of the
    // window behind, at a focus change say, then leaves the bar alone).
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new VqText(text, labelProps(), this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label, 0, Qt::AlignCenter);
}

void DesktopStateBar::setProps(const QString& text)
{
    m_label->setProps(text, labelProps());
}

QString DesktopStateBar::text() const
{
    return m_label->text();
}

void DesktopStateBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(background));
}

} // namespace varnhold
