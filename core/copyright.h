#pragma once
#include <QString>

namespace varnhold {

// The maker's notice line; its wording lives here only.
class copyright {
public:
    copyright() = delete;
    static QString notice();                   // the fixed text, ending in a blank
    static QString noticeWithYear(int year);   // the notice and the year (status bar, about form)
    static QString noticeWithCurrentYear();    // the same for the year of the local clock
    static QString getString();                // the notice, the current year and a full stop
};

} // namespace varnhold
