/*
 * Builds and shows the about box. aboutBody lays out a header of logo and names, a thin rule,
 * white text lines for the name, notice, version and both folders, and an OK button that runs the
 * close callback it is given. ShowAboutForm guards with AboutFormVisible, wraps that body in a
 * CustomModalForm, pushes it as a popup on the context's Navigator and awaits the route's result.
 * The OK button closes that same route through a shared handle that is filled in only after the
 * push.
 */
#include "components/showaboutform.h"

#include "components/accessibility.h"
#include "components/assetpicture.h"
#include "components/custommodalform.h"
#include "components/theme.h"
#include "components/vqiconbutton.h"
#include "components/vqtext.h"
#include "core/copyright.h"
#include "core/product.h"
#include "core/ui/navigator.h"
#include "core/storage/pathutils.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

namespace varnhold {

QString aboutInstallLocation()
{
    return QStringLiteral("Install Location: ") + pathUtils::appPath();
}

// Before the storage layer has looked its folder up, there is no data root to show.
QString aboutDataLocation()
{
    // The raw field is tested so that dataPath() is only called once it holds a value; otherwise
    // the label is returned with nothing after it.
    return QStringLiteral("Datas Location: ") + (pathUtils::_dataPath.isEmpty() ? QString() : pathUtils::dataPath());
}

namespace {

constexpr double indent = 20;

// Each line is white, wraps, is 12 points and indented by 20 on both sides; `below` adds space
// under it, such as the 15 under the version.
VqText* line(const QString& text, double below = 0)
{
    auto* t = new VqText(text, {.multiLines = true,
                                .padding = QMarginsF(indent, 0, indent, below),
                                .textColor = 0xFFFFFFFF,
                                .textExpanded = true,
                                .textFontSize = 12});
    return t;
}

QWidget* aboutBody(std::function<void()> close)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("aboutBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    QLabel* logo = assetPicture(QStringLiteral("assets/images/splash.png"), {.width = 80});
    // The picture is given the product name so a screen reader announces something for it.
    logo->setAccessibleName(product::name);
    header->addWidget(logo, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(new VqText(product::trademark, {.multiLines = true, .textColor = 0xFFDCDCDC, .textFontSize = 10}));
    // The main menu name is shown when set, the product name otherwise; the dialog's accessible
    // name below makes the same choice.
    auto* menuName = new VqText(product::mainmenuname.isEmpty() ? product::name : product::mainmenuname,
                                {.multiLines = true, .textColor = 0xFFF5F5F5, .textFontSize = 22});
    menuName->setObjectName(QStringLiteral("menuName"));
    names->addWidget(menuName);
    // The stretch keeps the two names at the top of the column, and stretch factor 1 gives that
    // column the width left beside the logo.
    names->addStretch();
    header->addLayout(names, 1);
    column->addLayout(header);

    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0x0A000000));
    rule->setPalette(pal);
    column->addWidget(rule);
    column->addSpacing(10);

    column->addWidget(line(product::name));
    auto* notice = line(copyright::noticeWithCurrentYear());
    notice->setObjectName(QStringLiteral("notice"));
    column->addWidget(notice);
    auto* version = line(product::versionString(false), 15);
    version->setObjectName(QStringLiteral("version"));
    // Where the platform gives no version the line keeps its room but is no empty text for
    // a screen reader to land on.
    if (version->text().isEmpty()) {
        QSizePolicy keepRoom = version->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        version->setSizePolicy(keepRoom);
        version->hide();
    }
    column->addWidget(version);
    auto* install = line(aboutInstallLocation());
    install->setObjectName(QStringLiteral("installLocation"));
    column->addWidget(install);
    auto* data = line(aboutDataLocation());
    data->setObjectName(QStringLiteral("dataLocation"));
    column->addWidget(data);

    // The close callback is moved into the button, so pressing OK closes the form's route.
    auto* ok = new VqIconButton(theme().accentColor700, std::move(close), QMarginsF(0, 10, 10, 5),
                                {.borderRadius = 3, .height = 30, .text = QStringLiteral("OK")});
    ok->setObjectName(QStringLiteral("ok"));
    column->addWidget(ok, 0, Qt::AlignRight);
    return body;
}

} // namespace

QCoro::Task<> ShowAboutForm(QWidget* context)
{
    if (AboutFormVisible)
        co_return;
    AboutFormVisible = true;
    // The guard lives in the coroutine frame, so its destructor clears the flag on completion, on
    // a throw and when a suspended coroutine is destroyed.
    struct ClearOnExit {
        ~ClearOnExit() { AboutFormVisible = false; }
    } clear;

    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        throw std::runtime_error("no navigator for this context");
    // The body's close callback is built before pushPopup returns the handle, so it captures a
    // shared handle that is filled in below; by the time OK can be pressed it holds the open
    // route.
    auto route = std::make_shared<RouteHandle>();
    auto* form = new CustomModalForm(aboutBody([route] { route->close(); }), ModalFormActionButtons::none,
                                     {.backgroundColor = theme().accentColor,
                                      .bodyMargin = QMarginsF(0, 5, 0, 5),
                                      .borderColor = theme().accentColor});
    form->setObjectName(QStringLiteral("aboutForm"));
    setAccessible(form, {.role = QAccessible::Dialog,
                         .name = product::mainmenuname.isEmpty() ? product::name : product::mainmenuname,
                         .description = copyright::noticeWithCurrentYear()});
    *route = navigator->pushPopup(form, {.barrierDismissible = true, .barrierColor = 0x00000000u});
    // The coroutine stays suspended until the route closes, after which `clear` resets the flag.
    co_await route->result();
}

} // namespace varnhold
