/*
 * Looks variables up in the process environment or in a map, telling a variable set to empty text
 * from an unset one.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace yoxi {

std::optional<std::string> ProcessEnvironment::Get(const std::string& name) const {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

std::optional<std::string> MapEnvironment::Get(const std::string& name) const {
  auto it = vars_.find(name);
  if (it == vars_.end()) return std::nullopt;
  return it->second;
}

}  // namespace yoxi
