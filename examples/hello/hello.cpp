// hello: a whole door in a few dozen lines. It greets the caller in colour, asks his
// favourite colour with the line editor, writes it in the BBS log, shows him a text
// file and goes back to the BBS.
#include <yoxi/yoxi.h>

#include <string>
#include <vector>

namespace {

void Hello(yoxi::Door& door, const std::vector<std::string>& /*words*/) {
  yoxi::DoorOutput& out = door.output;
  const std::string name = door.session.User().Get(yoxi::user::Name);

  // A clean screen on both sides; `aNN: picks a colour (14 yellow, 15 white, 11 cyan).
  door.ClearScreen();
  out.WriteLine("`a14:Hello, `a15:" + name + "`a14:, and welcome to line " +
                std::to_string(door.session.LineNumber) + ".");
  out.WriteLine();
  out.Write("`a11:What is your favourite colour? `a15:");

  std::string colour;
  yoxi::CharSet enter;
  enter.set('\r');
  door.editor.EditLine(colour, 20, yoxi::CharRange(32, 126), enter, ' ');
  out.WriteLine();
  if (colour.empty()) colour = "none at all";
  door.log.WriteLogLine(name + "'s favourite colour: " + colour);

  // HELLO.ANS, HELLO.AVT or HELLO.ASC, as the caller's terminal takes it.
  yoxi::ShowTextFile(door, "HELLO", "", true);
  out.WriteLine("`a7:Back to the BBS now.");
}

}  // namespace

int main(int argc, char** argv) {
  yoxi::DoorInfo info;
  info.program = "hello";
  info.name = "Hello 1.0";
  info.about = "asks the caller his favourite colour";
  info.description = "the smallest YOXI door";
  info.usage = "Usage: hello [options]\n\nGreets the caller and asks his favourite colour.\n\n";
  return yoxi::RunDoor(argc, argv, info, Hello);
}
