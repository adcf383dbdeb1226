/*
 * Builds the general dialog card on DialogPanel: a TitleBand holding a centred VqText goes at the
 * top of the panel's column. Each setProps starts a build with beginBuild and finishes it in
 * apply, which sets the message, the buttons and the width range. The card and its shadow are
 * painted through Overflow, so the shadow can reach past the widget's edges.
 */
#include "components/customdialogbuttons.h"

#include "components/dialogbuttonbar.h"
#include "components/overflow.h"
#include "components/painting.h"
#include "components/theme.h"
#include "components/vqtext.h"

#include <QPainter>
#include <QVBoxLayout>

namespace varnhold {

namespace {
// The same shadow is handed to boxShadowReach in apply, so the painted shadow and the space kept
// for it agree.
const BoxShadow cardShadow{.color = 0x42000000, .offset = {0, 10}, .blurRadius = 10};

// The title band: its top corners follow the card's.
class TitleBand : public QWidget {
public:
    explicit TitleBand(QWidget* parent = nullptr) : QWidget(parent) {}
    // Set by apply to the card's border radius, so the band's top corners match the card's.
    double radius = 14;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(cornerPath(QRectF(rect()), radius, {.topLeft = true, .topRight = true}),
                   QColor::fromRgba(theme().dialogTitleBandColor));
    }
};
} // namespace

CustomDialogButtons::CustomDialogButtons(dialogButtons buttons, OnResult onResult, Props props, QWidget* parent)
    : DialogPanel(parent), m_buttons(buttons)
{
    m_titleBand = new TitleBand;
    m_titleBand->setObjectName(QStringLiteral("titleBand"));
    auto* bandLayout = new QVBoxLayout(m_titleBand);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new VqText({}, {}, m_titleBand);
    m_title->setObjectName(QStringLiteral("title"));
    bandLayout->addWidget(m_title);

    // Index 0 puts the band above everything DialogPanel made in its column.
    column()->insertWidget(0, m_titleBand);
    setProps(buttons, std::move(onResult), std::move(props));
}

void CustomDialogButtons::setProps(dialogButtons buttons, OnResult onResult, Props props)
{
    // Stored first, because apply reads m_buttons for the button bar.
    m_buttons = buttons;
    beginBuild(std::move(onResult), props.checkOptions);
    apply(std::move(props));
}

void CustomDialogButtons::apply(Props p)
{
    m_canClose = p.canClose;
    m_radius = p.borderRadius;

    // The cast holds because the constructor made m_titleBand a TitleBand.
    static_cast<TitleBand*>(m_titleBand)->radius = p.borderRadius;
    // An empty dialog title hides the whole band, padding included.
    m_titleBand->setVisible(!p.dialogTitle.isEmpty());
    m_title->setProps(p.dialogTitle, {.multiLines = true,
                                      .padding = QMarginsF(padding, 12, padding, 12),
                                      .textAlign = TextAlign::center,
                                      .textColor = textColor,
                                      .textExpanded = true,
                                      .textFontSize = 18,
                                      .textFontWeight = 500});

    // A screen reader gets the dialog title as the name, or the message title when there is no
    // dialog title; the message text goes with it only when a message icon is given.
    nameForScreenReaders(p.dialogTitle.isEmpty() ? p.messageTitle : p.dialogTitle,
                         p.messageIcon ? p.messageText : QString());
    showMessage(p.messageTitle, p.messageIcon, p.messageIconColor, p.messageText, std::move(p.dialogContent));
    setButtons(m_buttons, m_radius);
    // With buttons the card takes the whole width the route gives it (its insets of 30
    // are the route's); without, its content's width, at least the theme's minimum.
    setWidthRange(buttonBar() ? 0 : int(theme().dialogMinWidth), QWIDGETSIZE_MAX);

    // The painting and the shadow's reach are handed over together, so the area beyond the card is
    // painted too.
    Overflow::refresh(this, {.paint = [this](QPainter& painter) { paintCard(painter); },
                                   .reach = boxShadowReach({cardShadow})});
    update();
}

void CustomDialogButtons::paintCard(QPainter& painter) const
{
    // Saved and restored so the antialiasing set here does not carry over to what the caller
    // paints next with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    paintBoxShadows(painter, card, m_radius, {cardShadow});
    QPainterPath shape;
    shape.addRoundedRect(card, m_radius, m_radius);
    painter.fillPath(shape, QColor::fromRgba(cardColor));
    painter.restore();
}

void CustomDialogButtons::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Hands the painting to Overflow for the region being repainted.
    Overflow::paintBelow(this, painter, event->region());
}

} // namespace varnhold
