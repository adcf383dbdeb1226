/*
 * Each request is appended to one function-local static list in call order; requests() returns it
 * by value, and clearForTests empties it.
 */
#include "core/systembars.h"

namespace varnhold {

namespace {

QList<SystemBars::Request>& barRequests()
{
    static QList<SystemBars::Request> requests;
    return requests;
}

} // namespace

void SystemBars::request(Request request) { barRequests().append(request); }
QList<SystemBars::Request> SystemBars::requests() { return barRequests(); }
void SystemBars::clearForTests() { barRequests().clear(); }

} // namespace varnhold
