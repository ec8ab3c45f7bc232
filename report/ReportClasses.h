// The classes of the report beyond the framework's: its form, found by class name as
// every form of the plug-in is.
#pragma once

namespace ox {

// Registers them (and the framework's) once; later calls do nothing.
void RegisterReportClasses();

}  // namespace ox
