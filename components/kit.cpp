#include "components/kit.h"

#include "components/iconfont.h"
#include "components/popupplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QDir>
#include <QFont>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace varnhold {

namespace {
double platformFactor = 1.0;
constexpr const char* limitProperty = "varnholdTextScaleLimit";
// The smallest limit ever set: while the platform's factor is at or under it, no limit can
// lower it, and a text need not look up its parents (that walk runs at each measure).
double smallestLimit = std::numeric_limits<double>::infinity();

void relayout(QWidget* root)
{
    const auto widgets = root ? root->findChildren<QWidget*>() : QApplication::allWidgets();
    for (QWidget* w : widgets) {
        w->updateGeometry();
        w->update();
    }
    if (root) {
        root->updateGeometry();
        root->update();
    }
}

// A window paints its frame with its layouts settled: a text that changed is shown at its
// new size in the frame that shows it, not at its old size and then again.
class FrameFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            settleLayouts();
        else if (event->type() == QEvent::LayoutRequest)
            ++m_layoutRequests;
        return false;
    }

private:
    void settleLayouts()
    {
        // Each pass settles one level: a layout that changes size asks its parent's in
        // an event of its own, posted after the pass began.
        for (int level = 0; level < 32; ++level) {
            const int before = m_layoutRequests;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (m_layoutRequests == before)
                break;
        }
    }

    int m_layoutRequests = 0;
};

} // namespace

void settleLayoutsBeforePaint()
{
    static QPointer<FrameFilter> filter;
    if (filter || !qApp)
        return;
    filter = new FrameFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

QString kitFontsDir(const QString& dataDir)
{
    const QString data = dataDir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/data") : dataDir;
    return QDir(data).filePath(QStringLiteral("fonts"));
}

void initKitTextFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    keepToolTipsInsideWindows();
    settleLayoutsBeforePaint();
}

bool initKitIconFonts(const QString& dataDir)
{
    static std::optional<bool> loaded;
    if (!loaded)
        loaded = IconFonts::loadDefaults(kitFontsDir(dataDir));
    return *loaded;
}

bool initKit(const QString& dataDir)
{
    initKitTextFont();
    return IconFonts::loadDefaults(kitFontsDir(dataDir));
}

void applyVisible(QWidget* widget, bool visible)
{
    constexpr const char* hiddenProperty = "varnholdHiddenByProps";
    if (!visible) {
        widget->setProperty(hiddenProperty, true);
        widget->hide();
    } else if (widget->property(hiddenProperty).toBool()) {
        widget->setProperty(hiddenProperty, false);
        widget->show();
    }
}

void setLayoutAlignment(QLayout* layout, QWidget* widget, Qt::Alignment alignment)
{
    const QLayoutItem* item = layout->itemAt(layout->indexOf(widget));
    if (!item || item->alignment() != alignment)
        layout->setAlignment(widget, alignment);
}

void setLayoutStretch(QBoxLayout* layout, QWidget* widget, int stretch)
{
    const int at = layout->indexOf(widget);
    if (at < 0 || layout->stretch(at) != stretch)
        layout->setStretchFactor(widget, stretch);
}

void keepTabPlace(QWidget* part, QWidget* component)
{
    if (!(part->focusPolicy() & Qt::TabFocus) || component->isWindow())
        return;
    // The window's Tab stops in order, with the part moved to where the component stands.
    std::vector<QWidget*> stops;
    std::optional<std::size_t> at;
    QWidget* window = component->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w == component)
            at = stops.size();
        if (w != part && (w->focusPolicy() & Qt::TabFocus))
            stops.push_back(w);
    }
    if (!at)
        return;
    stops.insert(stops.begin() + std::ptrdiff_t(*at), part);
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

bool clickOnReturn(QAbstractButton* button, QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    event->accept();
    if (!event->isAutoRepeat())
        button->click();
    return true;
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

double TextScale::platform()
{
    return platformFactor;
}

void TextScale::setPlatform(double factor)
{
    platformFactor = factor > 0 ? factor : 1.0;
    relayout(nullptr);
}

void TextScale::limitSubtree(QWidget* root, double maxFactor)
{
    if (!root)
        return;
    root->setProperty(limitProperty, maxFactor);
    smallestLimit = std::min(smallestLimit, maxFactor);
    relayout(root);
}

double TextScale::effective(const QWidget* widget)
{
    double factor = platformFactor;
    if (factor <= smallestLimit)
        return factor;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant limit = w->property(limitProperty);
        if (limit.isValid())
            factor = std::min(factor, limit.toDouble());
    }
    return factor;
}

} // namespace varnhold
