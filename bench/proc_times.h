// What a running door has cost the machine, read from /proc/<pid>: its processor time
// and its wake-ups. The benchmarks that wait on the built door read these before and
// after the wait.
#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace yoxi::bench {

// User plus system time of the process in clock ticks (fields 14 and 15 of stat), or -1.
inline long long StatTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the program name may hold blanks
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0;
  long long stime = 0;
  for (int n = 3; fields >> field; ++n) {
    if (n == 14) utime = std::atoll(field.c_str());
    if (n == 15) {
      stime = std::atoll(field.c_str());
      break;
    }
  }
  return utime + stime;
}

// Nanoseconds the process has run on a processor, or -1 without schedstat.
inline long long RunNanoseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  if (!(in >> ns)) return -1;
  return ns;
}

// Times the process was switched off a processor (each wait that ended is one).
inline long long Wakeups(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long long switches = 0;
  while (std::getline(in, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
        line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
      switches += std::atoll(line.substr(line.find(':') + 1).c_str());
    }
  }
  return switches;
}

}  // namespace yoxi::bench
