#include "components/kit.h"

#include "components/iconfont.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>
#include <algorithm>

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

bool initKit(const QString& dataDir)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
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
