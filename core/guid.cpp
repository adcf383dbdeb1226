/*
 * Makes row identifiers from libuuid's time-based generator, returned as 36-character lower-case
 * text.
 */
#include "core/guid.h"

#include <uuid/uuid.h>

namespace varnhold {

QString Guid::get()
{
    uuid_t id;
    uuid_generate_time(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return QString::fromLatin1(text, 36);
}

} // namespace varnhold
