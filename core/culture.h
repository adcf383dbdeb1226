#pragma once
// The locale behind every text the program writes: the platform's locale name and the
// currency and decimal digits fixed at start-up.
#include <QLocale>
#include <QString>
#include <functional>

namespace varnhold {

class Culture {
public:
    Culture() = delete;

    // Where the platform's locale name comes from. Tests set it; an empty function
    // restores the platform default (LC_ALL, LC_MESSAGES, LANG, then QLocale::system()).
    using LocaleNameProvider = std::function<QString()>;
    static void setLocaleNameProvider(LocaleNameProvider provider);
    static QString platformLocaleName();

    // Recomputed from the platform's locale name on every call.
    static QString localCode();    // the name as the platform gives it ("fr_FR.UTF-8", "fr-FR")
    static QString languageCode(); // before the first "_" (the whole name without one)
    static QString coutryCode();   // the second "_"-separated part without code set or modifier ("FR"), "" when none
    static QLocale locale();       // made of languageCode and coutryCode

    // Written once at start-up, before any page that shows amounts is built.
    static inline QString currencySymbol = QString(QChar(0x20AC)); // the euro sign
    static inline int decimalDigits = 2;
};

} // namespace varnhold
