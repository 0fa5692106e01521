// yoxi-show, the text-file door: shows the caller a bulletin, a notice or an ANSI screen
// in the variant for his terminal, with the more prompt and the stop keys, writes what
// came of it to the BBS log and goes back to the BBS. Built on the door library alone
// through its one entry point, it is also an example of another door on YOXI.
#include <iostream>
#include <string>
#include <vector>

#include "door/chat/text_file.h"
#include "door/door.h"
#include "door/run_door.h"
#include "door/session/door_startup.h"
#include "platform/failure.h"
#include "show/show_options.h"

namespace {

// --check: what the door would read and which file it would show; changes nothing.
int Check(yoxi::Door& door, const std::string& name, std::ostream& out) {
  out << "yoxi-show installation check\n\n";
  try {
    yoxi::ReadDoorFiles(door);
  } catch (const yoxi::DoorExit&) {
    out << "The start-up would stop here:\n"
        << yoxi::ForSysopTerminal(door.session.StartupMessages);
    return 0;
  }
  const yoxi::DoorSession& s = door.session;
  out << "Caller:    " << yoxi::ForSysopTerminal(s.User().Get(yoxi::user::Name)) << "\n"
      << "Terminal:  "
      << (s.RemoteAvatar ? "AVATAR"
          : s.RemoteAnsi ? "ANSI"
                         : "plain (no ANSI, no AVATAR)")
      << "\nScreen:    " << s.User().Get(yoxi::user::ScreenLength) << " lines\n";
  for (const std::string& warning : s.Warnings) out << "Warning:   " << warning << "\n";
  if (name.empty()) return 0;
  out << "\n" << name << ":\n";
  for (const std::string& tried : yoxi::TextFileNames(door, name)) {
    const yoxi::ResolvedName where = door.files().Resolve(tried);
    out << "  " << tried << " -> " << (where.host_path.empty() ? "?" : where.host_path)
        << (where.found ? "  (shown)\n" : "  (not there)\n");
    if (where.found) return 0;
  }
  out << "  nothing found: the log would say result 1\n";
  return 0;
}

bool Has(const std::vector<std::string>& args, const char* option) {
  for (const std::string& arg : args)
    if (arg == option) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  yoxi_show::ShowOptions show;
  yoxi::DoorInfo info;
  info.program = "yoxi-show";
  info.name = "yoxi-show";
  info.about = "shows the caller a text file";
  info.description = "the text-file door for the RA BBS";
  info.usage =
      "Usage: yoxi-show [options] NAME [--no-more] [--stop=KEYS]\n"
      "\n"
      "Shows the caller the display file NAME: NAME.AVT to an AVATAR caller,\n"
      "NAME.ANS to an ANSI caller, NAME.ASC to anyone, looked for in the language's\n"
      "text directory, this program's directory, the current directory and the\n"
      "BBS's text directory (a NAME with a directory or an extension is shown as\n"
      "named). The BBS log gets \"Displayed NAME, result R\": 0 shown to the end,\n"
      "1 not found, 2 the caller said no at the more prompt, otherwise the stop key.\n"
      "  --no-more     no more prompt every screenful\n"
      "  --stop=KEYS   these keys end the display (none by default)\n"
      "\n";
  info.own_options = [&show](std::vector<std::string>& args) {
    show = yoxi_show::ParseShowOptions(args);
    args = show.rest;
    if (!show.error.empty()) return show.error;
    // Only the check, the help and the version go without a file to show.
    if (show.name.empty() && !Has(args, "--check") && !Has(args, "--help") &&
        !Has(args, "--version"))
      return std::string("no file named");
    return std::string();
  };
  info.check = [&show](yoxi::Door& door, const std::vector<std::string>&, std::ostream& out,
                       const yoxi::HostOptions&) { return Check(door, show.name, out); };
  return yoxi::RunDoor(argc, argv, info, [&show](yoxi::Door& door, const auto&) {
    const uint8_t result = yoxi::ShowTextFile(door, show.name, show.stop_keys, show.more_prompt);
    door.log.WriteLogLine("Displayed " + show.name + ", result " + std::to_string(result));
  });
}
