#pragma once
// The desktop about box: the product's picture and names, the maker's notice, the version
// and the two folders the program works in, in a blue modal form. At most one is open.
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace varnhold {

// True while an about box opened by ShowAboutForm is on screen.
inline bool AboutFormVisible = false;

// Opens the about box over the context's navigator and completes once it has closed (by
// its "OK" or a tap outside), or at once when one is already open. The flag is cleared on
// every way out, a failure to open included. Throws std::runtime_error without a navigator.
QCoro::Task<> ShowAboutForm(QWidget* context);

// The two folder lines: the program's own folder and the root of the data tree as the
// storage layer resolves it here, each with the platform's separators.
QString aboutInstallLocation();
QString aboutDataLocation();

} // namespace varnhold
