// A synchronous HTTP GET that touches an address and drops the answer, as the web
// report does before it opens the viewer page: the site is asked to prepare the page and
// an unreachable or misconfigured site is found before a browser shows an error.
#pragma once

#include <string>

namespace ox {

// Blocks until the site answers; raises EOleError with the transfer's reason when the
// address cannot be reached. Only http and https are followed; any answer status counts
// as reached.
void HttpGet(const std::string& address);

}  // namespace ox
