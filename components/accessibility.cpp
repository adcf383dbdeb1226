#include "components/accessibility.h"

#include "components/textitem.h"
#include "components/vqgesturedetector.h"

#include <QAccessibleWidget>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

namespace varnhold {

namespace {

constexpr const char* roleProperty = "varnholdAccessibleRole";
constexpr const char* checkedProperty = "varnholdAccessibleChecked";

QAccessible::Role roleOf(const QWidget* widget)
{
    const QVariant role = widget->property(roleProperty);
    if (role.isValid())
        return QAccessible::Role(role.toInt());
    if (const auto* detector = qobject_cast<const VqGestureDetector*>(widget))
        return detector->takesTaps() ? QAccessible::Button : QAccessible::Client;
    return QAccessible::Client;
}

class KitAccessible : public QAccessibleWidget {
public:
    explicit KitAccessible(QWidget* widget)
        : QAccessibleWidget(widget, roleOf(widget))
    {
    }

    QAccessible::Role role() const override { return roleOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString own = widget()->accessibleName();
        const QAccessible::Role r = role();
        if (own.isEmpty() && (r == QAccessible::Button || r == QAccessible::CheckBox))
            return defaultAccessibleName(widget());
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant checked = widget()->property(checkedProperty);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        return s;
    }
};

QAccessibleInterface* kitFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || (!widget->property(roleProperty).isValid() && !qobject_cast<VqGestureDetector*>(widget)))
        return nullptr;
    return new KitAccessible(widget);
}

QString plainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

} // namespace

void installKitAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    (void)installed;
}

void setAccessible(QWidget* widget, const AccessibleInfo& info)
{
    installKitAccessibility();
    if (info.role != QAccessible::NoRole)
        widget->setProperty(roleProperty, int(info.role));
    if (widget->accessibleName() != info.name)
        widget->setAccessibleName(info.name);
    const QVariant before = widget->property(checkedProperty);
    const QVariant after = info.checked ? QVariant(*info.checked) : QVariant();
    if (before != after) {
        widget->setProperty(checkedProperty, after);
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

QString defaultAccessibleName(const QWidget* widget)
{
    for (const TextItem* item : widget->findChildren<TextItem*>())
        if (item->isVisibleTo(widget) && !item->text().isEmpty())
            return item->text();
    if (!widget->toolTip().isEmpty())
        return plainText(widget->toolTip());
    for (const QWidget* part : widget->findChildren<QWidget*>())
        if (!part->toolTip().isEmpty())
            return plainText(part->toolTip());
    return {};
}

} // namespace varnhold
