/*
 * Sorts the arguments in one pass: its own options are taken first, other "--" words go on in
 * order, the first bare word is the name and the next one an error.
 */
#include "show/show_options.h"

namespace yoxi_show {

ShowOptions ParseShowOptions(const std::vector<std::string>& args) {
  ShowOptions o;
  for (const std::string& arg : args) {
    if (arg == "--no-more") {
      o.more_prompt = false;
    } else if (arg.rfind("--stop=", 0) == 0) {
      o.stop_keys = arg.substr(7);
    } else if (arg.rfind("--", 0) == 0) {
      o.rest.push_back(arg);
    } else if (o.name.empty()) {
      o.name = arg;
    } else if (o.error.empty()) {
      o.error = "one file at a time: \"" + arg + "\" after \"" + o.name + "\"";
    }
  }
  return o;
}

}  // namespace yoxi_show
