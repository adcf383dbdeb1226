/*
 * Builds the maker's notice, optionally followed by the local clock's year and a full stop.
 */
#include "core/copyright.h"

#include <QDate>

namespace varnhold {

QString copyright::notice() { return QStringLiteral("Copyright \u00A9 Velqor "); }

QString copyright::noticeWithYear(int year) { return notice() + QString::number(year); }

QString copyright::noticeWithCurrentYear() { return noticeWithYear(QDate::currentDate().year()); }

QString copyright::getString() { return noticeWithCurrentYear() + u'.'; }

} // namespace varnhold
