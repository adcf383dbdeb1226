#pragma once
// The desktop frame of a form shown in a popup route: a fixed-width panel with a title bar
// and a close icon, a scrollable body holding the caller's form and a bar of action
// buttons from the shared button-set table. A tap on an action reports a ModalFormReturn;
// the form never closes itself on an action: its caller closes the route.
#include "components/dialogresults.h"

#include <QMarginsF>
#include <optional>

namespace varnhold {

// The form's sizes for a platform text scale, a body margin and what was measured after
// the first frame (nothing until then: each value 0).
struct ModalFormMeasures {
    double areaHeight = 0;
    double titleBarHeight = 0;
    double buttonBarHeight = 0;
};

struct ModalFormSizes {
    double textScale = 1;     // min(platform, 1.3)
    double panelWidth = 400;  // 400 x textScale, never narrower than body and margins
    double bodyWidth = 400;   // min(400, panel width - horizontal margins)
    double bodyMinHeight = 100;
    double bodyMaxHeight = 600; // area - title bar - button bar - 20 once all three are known, at least 100

    bool operator==(const ModalFormSizes&) const = default;
};

ModalFormSizes modalFormSizes(double platformScale, const QMarginsF& bodyMargin, const ModalFormMeasures& measured);

} // namespace varnhold
