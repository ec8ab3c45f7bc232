// The form in a real window for a person: the host's lookup window becomes a dialog,
// and the host waits in the window system's event loop until the form is closed.
#pragma once

#include "outside/host/HostSession.h"

namespace ox::host {

// Lets a person pick lookup rows in a dialog when no choice is queued.
void UseLookupDialog(HostSession& session);
// Runs the event loop (and the model's message queue) while the form shows.
void WaitWhileShowing(HostSession& session);

}  // namespace ox::host
