// Node-to-node messages: a one-line message to the caller on another line through that
// line's NODEn.RA, and this line's messages shown at the next screen clear.
//
// NODEn.RA is shared with the BBS and the doors on the other lines, which append to it
// at any moment. So that no message is ever lost, this door never reads the file under
// its shared name: it first renames it to a name of its own (NODEn.RA.YOXI) and shows and
// deletes that; a block appended meanwhile lands either in the renamed file (and is
// shown) or in a fresh NODEn.RA (shown at the next clear). Senders and the rename of
// this library take an exclusive lock on NODEn.RA.LCK, so an append of ours is never
// between its open and its write while the file is renamed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yoxi {

class Door;
class FileSystem;

class NodeMessages {
 public:
  explicit NodeMessages(Door& door) : door_(door) {}

  // 0: list and ask; 255: list only; 1-254: send to that line.
  void SendNodeMessage(uint8_t line);
  // Shows and deletes this line's NODEn.RA (multi-line systems only), then clears the
  // screen. The door's ClearScreen calls it after every clear.
  void ShowNodeMessages();

  // The NODEn.RA of a line: in the node-file directory of CONFIG.RA, or the system
  // directory when that is not set.
  std::string NodeFileName(uint8_t line) const;

 private:
  void ListCallers();
  uint8_t AskLineNumber();
  void SendTo(uint8_t line);
  // Shows one claimed file and deletes it; false when it could not be opened.
  bool ShowFile(const std::string& name);
  void ShowLine(std::string_view line);
  // What the caller sees of a text from another caller's record.
  std::string Literal(std::string_view text) const;

  Door& door_;
};

// The six lines one message appends to the receiver's NODEn.RA. Bytes the message
// editor does not allow (control bytes, the back-tick) become "?", so that a message
// carries no display code or tick code of its own to the receiver's screen.
std::string NodeMessageBlock(std::string_view sender, uint8_t sender_line, std::string_view text);

// Appends blocks to a NODEn.RA with one write, creating it when needed. End-of-file
// marks (byte 26) that end the file are cut first, so the new block takes their place
// and a DOS reader, which stops at the mark, still sees it. A failed write is a
// RuntimeFailure.
void AppendNodeBlock(FileSystem& files, const std::string& node_file, std::string_view block);

// Takes a line's NODEn.RA away from its shared name for reading: renames it to
// claimed_name. kNotRenamed: the file is there but cannot be renamed.
enum class NodeClaim { kNothing, kClaimed, kNotRenamed };
NodeClaim ClaimNodeFile(FileSystem& files, const std::string& node_file,
                        const std::string& claimed_name);

}  // namespace yoxi
