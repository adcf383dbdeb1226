#pragma once
// The rows of the phone side menu, their separators, and the store link.
#include "components/enumnames.h"
#include "components/vqtext.h"
#include "core/enums.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class QWidget;

namespace brimvale {

enum class mainmenuSeparator { none, single, wide, setting };
QString toString(mainmenuSeparator value); // "mainmenuSeparator.single"

class mainmenu {
public:
    mainmenu() = delete;

    static constexpr QRgb glyphColor = 0xEBFFFFFF; // white at alpha 235
    static constexpr double glyphSize = 16;
    static constexpr double glyphTextGap = 10;

    // none, single, wide, setting: their presets; any other value: the single border's.
    static varnhold::VqTextStyles _getStyleFromSeparator(mainmenuSeparator separator);

    // Each row opens its page over the navigator of `context`.
    static QWidget* getTermsOfUse(QWidget* context);
    static QWidget* getPrivacyPolicy(QWidget* context);
    static QWidget* getOurApps(); // shown on Android only
    static QWidget* getAboutApps(QWidget* context);

    // A table row of a line, an empty cell and a line; a cell with a vertical line.
    static QWidget* tableRowSeparator();
    static QWidget* tableColumnSeparator();
};

// The maker's other apps on the phone's store. (`goto` is a word of the language: goTo.)
class appStore {
public:
    appStore() = delete;
    static inline const QUrl androidUrl{QStringLiteral("https://play.google.com/store/search?q=pub:Velqor")};
    static inline const QUrl iosUrl{QStringLiteral("https://apps.apple.com/developer/velqor/id1000000000")};

    // Android and iOS: the launcher's answer, false when it fails; elsewhere nothing, true.
    static QCoro::Task<bool> goTo();
    static QCoro::Task<bool> gotoAllApps();
};

} // namespace brimvale

template <>
struct varnhold::EnumInfo<brimvale::mainmenuSeparator> {
    static constexpr const char* name = "mainmenuSeparator";
    static constexpr std::array<const char*, 4> values{"none", "single", "wide", "setting"};
};
static_assert(varnhold::namesEveryValue<brimvale::mainmenuSeparator, brimvale::mainmenuSeparator::setting>());
