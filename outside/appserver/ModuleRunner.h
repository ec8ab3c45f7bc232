// Runs queued jobs in the reports' server modules: "<program>S.so" from one folder
// (beside the server program), loaded by name as the client loads it, handed the job's
// header and condition values as the client's 12-element array, and asked for its
// message afterwards.
#pragma once

#include <filesystem>

#include "outside/appserver/JobQueue.h"

namespace ox::appserver {

ModuleRunner ServerModuleRunner(std::filesystem::path folder, int codePage);

}  // namespace ox::appserver
