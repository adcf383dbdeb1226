#pragma once
// The small settings record the edit forms read: which input frame they draw.
#include "components/inputdecoration.h"

namespace brimvale {

struct settingUserInterfaceData {
    varnhold::InputDecorationTypes inputDecorationType = varnhold::InputDecorationTypes::main;
};

struct settingData {
    settingUserInterfaceData userInterface;
};

class setting {
public:
    setting() = delete;
    // Made on first use and kept for the run: `desktop` on the desktop, `main` elsewhere.
    static settingData& data();
};

} // namespace brimvale
