/*
 * Keeps one Theme in a function-local static created on first use; setTheme overwrites it in
 * place.
 */
#include "components/theme.h"

namespace varnhold {

namespace {
Theme& current()
{
    static Theme t;
    return t;
}
} // namespace

const Theme& theme()
{
    return current();
}

void setTheme(const Theme& theme)
{
    current() = theme;
}

} // namespace varnhold
