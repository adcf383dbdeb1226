#pragma once
// What the two dialog panels share: a column of parts in a scroll view that starts at its
// end (so the buttons are in view when the content is taller than the route), the line and
// the button bar under it, and the tap rule: build a dialogReturn, hand it to onResult,
// then close the panel's own route (by its handle, once).
#include "components/dialogresults.h"
#include "components/iconfont.h"
#include "components/ownedwidget.h"

#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace varnhold {

class DialogButtonBar;
class VqText;
class WidgetSlot;
class vqIcons;

class DialogPanel : public QWidget {
    Q_OBJECT
public:
    using OnResult = std::function<void(const dialogReturn&)>;

    static constexpr QRgb textColor = 0xFF3C3C3C; // dark grey
    static constexpr double padding = 16;         // around the message parts
    static constexpr double iconSize = 40;
    static constexpr int sideInset = 30; // the route keeps this much free on each side

    DialogButtonBar* buttonBar() const { return m_bar; }

    // A screen reader meets the panel as an alert (a question to answer) in place of a
    // dialog; the desktop confirmation panel is always one.
    void setAlert(bool alert);
    dialogButtons buttons() const { return m_set; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    explicit DialogPanel(QWidget* parent = nullptr);

    // The start of every build: the callback, and the check-option list, which only the
    // first build takes (an empty one when none is given).
    void beginBuild(OnResult onResult, const std::optional<std::vector<dialogCheckOption>>& checkOptions);

    // The column inside the scroll view, top to bottom: what a panel puts first, the
    // message title, the message row (icon and text), the content, then the line and the
    // bar when the set has buttons.
    QVBoxLayout* column() const { return m_column; }
    // The message parts of a build; without an icon the row and its text are not shown.
    void showMessage(const QString& title, const std::optional<vqIconData>& icon, QRgb iconColor, const QString& text,
                     OwnedWidget content);
    // The line and the bar for the set (none for `none`); the tints of the outer cells
    // follow the card's bottom corners.
    void setButtons(dialogButtons set, double cardRadius);
    // Width rules: the natural width lies in [minWidth, maxWidth]; with buttons the panel
    // takes the whole width it is given, up to maxWidth.
    void setWidthRange(int minWidth, int maxWidth);
    // What a screen reader hears of the panel: named by its title, else its message, and
    // described by the message when the title names it.
    void nameForScreenReaders(const QString& title, const QString& message);

    // A tap on a cell: the result goes to onResult, then the panel's route closes when
    // closesAfterResult(). Once it is closing, further taps do nothing.
    void report(dialogResults result);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    virtual bool closesAfterResult() const = 0;

    // Parts, named for tests: scroll, body, messageTitle, messageRow, messageIcon,
    // messageText, content, line, buttonBar.
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
    VqText* m_messageTitle = nullptr;
    QWidget* m_messageRow = nullptr;
    vqIcons* m_messageIcon = nullptr;
    VqText* m_messageText = nullptr;
    WidgetSlot* m_content = nullptr;
    QWidget* m_line = nullptr;
    DialogButtonBar* m_bar = nullptr;
    dialogButtons m_set = dialogButtons::none;
    int m_minWidth = 0;
    int m_maxWidth = QWIDGETSIZE_MAX;
    bool m_closing = false;
    bool m_alert = false;
    QString m_a11yTitle;
    QString m_a11yMessage;
    OnResult m_onResult;
    bool m_visibility = true;
    std::vector<dialogCheckOption> m_checkOptions;
    bool m_firstBuild = true;
};

} // namespace varnhold
