// yoxi-show's own options, taken out of the command line before the host options are
// read: --no-more, --stop=KEYS and the name of the file to show.
#pragma once

#include <string>
#include <vector>

namespace yoxi_show {

struct ShowOptions {
  std::string name;               // the display file (NAME, NAME.EXT or a path)
  bool more_prompt = true;        // --no-more turns it off
  std::string stop_keys;          // --stop=KEYS; none by default
  std::vector<std::string> rest;  // the host options, for ParseHostOptions
  std::string error;              // not empty: the command line is wrong
};

ShowOptions ParseShowOptions(const std::vector<std::string>& args);

}  // namespace yoxi_show
