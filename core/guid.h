#pragma once
// Fresh identifiers for rows.
#include <QString>

namespace varnhold {

class Guid {
public:
    Guid() = delete;

    static QString get(); // a new time-based (version 1) UUID, 36 lower-case characters
};

} // namespace varnhold
