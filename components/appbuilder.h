#pragma once
// The root's rebuild point: each rebuild asks the builder for the component to show.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace varnhold {

class AppBuilder : public QWidget {
    Q_OBJECT
public:
    // Given the build context (the builder itself), the component to show: the one shown
    // now to keep it, another one to put it in its place, or null to show nothing.
    using Builder = std::function<QWidget*(QWidget* context)>;

    // The first build runs at once.
    explicit AppBuilder(Builder builder, QWidget* parent = nullptr);

    // Calls the builder. Widgets are kept, not re-created: the child changes only when the
    // builder returns another one, and the old one is deleted. The builder may return the
    // same widget on every call.
    void rebuild();
    QWidget* child() const { return m_child; }

private:
    Builder m_builder;
    QPointer<QWidget> m_child;
};

} // namespace varnhold
