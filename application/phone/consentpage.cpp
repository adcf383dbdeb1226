/*
 * Builds the privacy consent page as one scrolling column: a title, a picture scaled to the page's
 * width, two buttons that open the terms of use and the privacy policy, the consent text and an
 * accept button. The status bar is hidden while the page exists and shown again by its destructor.
 * Accepting starts writing the consent and, when a next page was given, pushes that page with the
 * stack removed below it.
 */
#include "application/phone/consentpage.h"

#include "application/phone/legal.h"
#include "components/velqtext.h"
#include "components/vqiconbutton.h"
#include "components/vqtext.h"
#include "core/assetloader.h"
#include "core/async.h"
#include "core/translations.h"
#include "core/ui/navigator.h"
#include "core/ui/screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace brimvale {

using namespace varnhold;

namespace {
constexpr QRgb amber = 0xFFFFC107;
constexpr QRgb blue = 0xFF2196F3;
constexpr QRgb grey = 0xFF9E9E9E;
} // namespace

privacyconsentpage::privacyconsentpage(PageFactory nextPage, QWidget* parent)
    : QWidget(parent), m_nextPage(std::move(nextPage))
{
    // Paired with showStatusBar in the destructor, so the bar stays hidden for exactly the page's
    // lifetime.
    Screen::hideStatusBar();
    GlobalTranslations& tr = lingua();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to what it holds, not to a stop of its own
    outer->addWidget(scroll);

    auto* column = new QWidget(scroll);
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(20, 20, 20, 20);
    box->setSpacing(15);
    // Together with the stretch added at the end, this keeps the content centred vertically when
    // it is shorter than the view; when it is taller, the view scrolls instead.
    box->addStretch(1);

    m_title = new velqText(tr.commontext(QStringLiteral("privacyconsentpage.title")).toUpper(),
                           {.horizontalAlignment = MainAxisAlignment::center, .textAlign = TextAlign::center, .textColor = grey,
                            .textFontSize = 18},
                           column);
    m_title->setObjectName(QStringLiteral("title"));
    box->addWidget(m_title);

    // Only AssetError is caught here; any other exception from reading the file leaves the
    // constructor.
    try {
        m_pixmap.loadFromData(AssetLoader::readFile(picturePath));
    } catch (const AssetError&) {
        // Missing from this bundle: the room stays, empty.
    }
    m_picture = new QLabel(column);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setAlignment(Qt::AlignCenter);
    box->addWidget(m_picture, 0, Qt::AlignHCenter);

    auto* buttons = new QWidget(column);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    // The legal pages receive a guarded pointer, which turns null if this page is destroyed before
    // they use it.
    QPointer<privacyconsentpage> self(this);
    m_termsButton = new VqIconButton(
        amber, [self] { startDetached(legal::showTermsOfUsePage(self), QStringLiteral("the terms of use")); }, {},
        {.height = 24, .roundCorners = cornersPositions::left,
         .text = tr.commontext(QStringLiteral("privacyconsentpage.termsofuse")), .width = 120},
        buttons);
    m_termsButton->setObjectName(QStringLiteral("termsOfUse"));
    row->addWidget(m_termsButton);
    m_privacyButton = new VqIconButton(
        amber, [self] { startDetached(legal::showPrivacyPolicyPage(self), QStringLiteral("the privacy policy")); }, {},
        {.height = 24, .roundCorners = cornersPositions::right,
         .text = tr.commontext(QStringLiteral("privacyconsentpage.privacypolicy")), .width = 120},
        buttons);
    m_privacyButton->setObjectName(QStringLiteral("privacyPolicy"));
    row->addWidget(m_privacyButton);
    row->addStretch(1);
    box->addWidget(buttons);

    m_content = new VqText(tr.commontext(QStringLiteral("privacyconsentpage.content")),
                           {.multiLines = true, .textAlign = TextAlign::justify, .textColor = grey,
                            .textExpanded = true, .textFontSize = 12},
                           column);
    m_content->setObjectName(QStringLiteral("content"));
    box->addWidget(m_content);

    m_acceptButton = new VqIconButton(blue, [this] { accept(); }, {},
                                      {.text = tr.commontext(QStringLiteral("privacyconsentpage.accept"))}, column);
    m_acceptButton->setObjectName(QStringLiteral("accept"));
    box->addWidget(m_acceptButton, 0, Qt::AlignHCenter);
    box->addStretch(1);

    scroll->setWidget(column);
    // Sizes the picture once for the first width; resizeEvent repeats this at every later width
    // change.
    placePicture();
}

privacyconsentpage::~privacyconsentpage() { Screen::showStatusBar(); }

int privacyconsentpage::pictureWidth(int screenWidth) { return std::max(0, screenWidth - pictureSideRoom); }

void privacyconsentpage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePicture();
}

void privacyconsentpage::placePicture()
{
    // Example: a page width of 400 gives w = 260; with no pixmap the label still reserves 260 by
    // 260 * 390 / 512 = 198 pixels, so the layout keeps the height the picture would take. A width
    // of 140 or less gives w = 0 and a label of zero size.
    const int w = pictureWidth(width());
    if (m_pixmap.isNull() || w == 0) {
        m_picture->setPixmap(QPixmap());
        m_picture->setFixedSize(w, w == 0 ? 0 : w * 390 / 512);
        return;
    }
    // Scaled from the original pixmap each time, not from the last scaled copy, so repeated
    // resizes lose no detail; the label is then fixed to the scaled size.
    const QPixmap scaled = m_pixmap.scaledToWidth(w, Qt::SmoothTransformation);
    m_picture->setPixmap(scaled);
    m_picture->setFixedSize(scaled.size());
}

void privacyconsentpage::accept()
{
    // The write is not awaited: the calculator comes at once, and a failed write only
    // shows this page again at the next start.
    startDetached(legal::savePrivacyConsent(), QStringLiteral("the privacy consent"));
    // Without a factory the consent is still written and the page stays where it is.
    if (m_nextPage)
        Pages::push(this, m_nextPage(), {.removeuntil = true});
}

} // namespace brimvale
