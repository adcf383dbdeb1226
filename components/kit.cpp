#include "components/kit.h"

#include "components/iconfont.h"
#include "components/popupplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFont>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

namespace varnhold {

namespace {
double platformFactor = 1.0;
constexpr const char* limitProperty = "varnholdTextScaleLimit";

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
} // namespace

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
    relayout(root);
}

double TextScale::effective(const QWidget* widget)
{
    double factor = platformFactor;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant limit = w->property(limitProperty);
        if (limit.isValid())
            factor = std::min(factor, limit.toDouble());
    }
    return factor;
}

} // namespace varnhold
