// SPDX-License-Identifier: MIT
#include "process_sample.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace soak {
namespace {

// The number after "Name:" in /proc/self/status (kB for the memory fields).
int64_t StatusField(const std::string& status, const std::string& name) {
  const size_t at = status.find("\n" + name + ":");
  if (at == std::string::npos) return -1;
  std::istringstream value(status.substr(at + name.size() + 2));
  int64_t number = -1;
  value >> number;
  return number;
}

int CountDescriptors() {
  int count = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++count;
  // The directory being listed holds a descriptor of its own while it is read.
  return error ? -1 : count - 1;
}

}  // namespace

ProcessSample SampleThisProcess() {
  std::ifstream file("/proc/self/status");
  std::stringstream text;
  text << "\n" << file.rdbuf();
  const std::string status = text.str();
  ProcessSample sample;
  sample.residentKb = StatusField(status, "VmRSS");
  sample.threads = static_cast<int>(StatusField(status, "Threads"));
  sample.descriptors = CountDescriptors();
  return sample;
}

}  // namespace soak
