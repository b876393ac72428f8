// Builds the whole sample InterMail system into a host folder that stands
// for drive C:.
#pragma once

#include <filesystem>
#include <vector>

namespace samplesys {

// Writes every file of the sample system; returns the host paths written.
// Throws std::runtime_error when a file cannot be written.
std::vector<std::filesystem::path> BuildSampleSystem(const std::filesystem::path& folder);

}  // namespace samplesys
