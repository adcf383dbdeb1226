/*
 * Keeps one settings record for the whole run, made on the first call, with the input frame chosen
 * by the device.
 */
#include "application/setting.h"

#include "core/device.h"

namespace brimvale {

settingData& setting::data()
{
    // The static is initialised only once, so every caller shares and edits the same record.
    static settingData d = [] {
        settingData s;
        s.userInterface.inputDecorationType = varnhold::Device::isDesktop() ? varnhold::InputDecorationTypes::desktop
                                                                            : varnhold::InputDecorationTypes::main;
        return s;
    }();
    return d;
}

} // namespace brimvale
