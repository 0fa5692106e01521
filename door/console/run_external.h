// Programs run from the door while the caller waits: the sysop's DOS shell and the
// external chat program of CONFIG.RA.
//
// A command line is split into words at blanks first, then the macros inside each word
// are expanded ("*" and a letter, either case), so a value with blanks or shell
// characters in it (a caller named O'Brien; rm -rf ~) stays one literal argument. The
// program is started directly, never through a shell.
//
//   *B connect speed   *C the command interpreter (COMSPEC, else $SHELL, else /bin/sh)
//   *F first name      *L last name (both the whole name when it has no blank)
//   *G 1 for ANSI      *H the descriptor the program finds the caller's link on
//   *N line number     *P COM port     *R user record number (0 when negative)
//   *T minutes left    *M nothing: marks a command for the ShellHook (memory swapping)
//
// Values are cut to 40 characters, except *C and *H (a path or a number the program
// needs whole). A word that was only "*M" gives no argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yoxi {

class Door;

struct CommandMacros {
  std::string connect_speed;  // *B
  std::string comspec;        // *C
  std::string first_name;     // *F
  std::string ansi;           // *G
  std::string link;           // *H
  std::string last_name;      // *L
  std::string line;           // *N
  std::string com_port;       // *P
  std::string record;         // *R
  std::string minutes;        // *T
};

struct ExpandedCommand {
  std::vector<std::string> words;  // the program, then its arguments
  bool swap = false;               // a "*M" was in the line
};

// Splits and expands a command line (at most 255 characters are read).
ExpandedCommand ExpandCommandLine(std::string_view command_line, const CommandMacros& values);

// The macros' values for the call as it is now.
CommandMacros MacroValuesOf(Door& door);

// The descriptor number a child finds the caller's link on: the door's own number, or
// 3 when that is one of the standard three (the child's are the sysop's terminal).
int ChildLinkNumber(int door_descriptor);

// Runs the command line: the caller's record written to EXITINFO.BBS first, the status
// line off and the sysop's terminal handed to the program while it runs, the caller's
// minutes stopped; afterwards the directory, the record as the program left it (a new
// security or time shows at once) and the status line come back. A program that cannot
// be started is written to the BBS log and the door goes on. The program's exit code is
// not looked at.
void RunExternal(Door& door, std::string_view command_line);

}  // namespace yoxi
