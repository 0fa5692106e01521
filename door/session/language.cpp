// The caller's language and its prompts.
//
// LANGUAGE.RA holds one 466-byte record per language (layout in door_session.h: name,
// .RAL file, text-file directory). A .RAL prompt file is read in place:
//
//   BYTE OFFSET        CONTENT
//     0                N, the number of prompts (unsigned 16-bit)
//     2k, k = 1 ... N  v(k), the position word of prompt k
//     elsewhere        the prompt texts
//
// Prompt k starts at s(k) = v(k) - (v(k) div 256) + 1 and ends before s(k + 1) (the
// last one runs to the end of the file); its length is the distance less one. Trailing
// bytes 0 and 255 are not part of the text. A position that lies outside the file,
// runs backwards or makes a text longer than 255 characters is damage: the prompt then
// has no stored text, and nothing outside the file is read.
#include "door/session/language.h"

#include <algorithm>
#include <array>
#include <utility>

#include "door/session/bbs_log.h"
#include "door/session/door_session.h"
#include "door/session/image_reading.h"
#include "door/session/startup_notices.h"
#include "door/term/text.h"
#include "platform/failure.h"
#include "platform/platform.h"

namespace yoxi {

namespace {

constexpr std::string_view kNoRalWarning =
    "WARNING: Unable to open any .RAL file. Some text may be suppressed!";

uint32_t StartOf(uint16_t position_word) { return position_word - position_word / 256u + 1u; }

// Where prompt k of an open prompt file lies: its start and length, or nothing when
// the index is damaged.
struct PromptSpan {
  uint64_t start = 0;
  size_t length = 0;
  bool valid = false;
};

// The same from the position words as word(offset) reads them out of a file of size
// bytes (word throws a RuntimeFailure when it cannot read one).
template <typename Word>
PromptSpan LocatePrompt(uint16_t k, uint16_t count, uint64_t size, Word word) {
  PromptSpan span;
  if (2u * static_cast<uint64_t>(k) + 2u > size) return span;
  const uint64_t start = StartOf(word(2u * k));
  uint64_t end = size + 1;
  if (k < count) {
    if (2u * static_cast<uint64_t>(k) + 4u > size) return span;
    end = StartOf(word(2u * k + 2u));
  }
  if (start > size || end < start + 1 || end - start - 1 > kMaxText) return span;
  span.start = start;
  span.length = static_cast<size_t>(end - start - 1);
  span.valid = start + span.length <= size;
  return span;
}

// The same for the open prompt file, whose prompt k is read as its text: the prompt's two
// index words in one read, the file's size asked for only by the last prompt, which runs
// to the end. The span is not held against the size: a text that reaches past the end
// shows as one read short.
PromptSpan LocatePrompt(File& file, uint16_t k, uint16_t count) {
  uint8_t words[4] = {};
  const size_t wanted = k < count ? 4 : 2;
  if (file.ReadAt(2u * static_cast<uint64_t>(k), words, wanted) < wanted) return {};
  const uint64_t start = StartOf(static_cast<uint16_t>(words[0] | (words[1] << 8)));
  const uint64_t end =
      k < count ? StartOf(static_cast<uint16_t>(words[2] | (words[3] << 8))) : file.Size() + 1;
  if (end < start + 1 || end - start - 1 > kMaxText) return {};
  return {start, static_cast<size_t>(end - start - 1), true};
}

// Reads record k of LANGUAGE.RA into the session and opens its .RAL file: the open file
// when the language can be used, else nullptr. languages_open tells whether LANGUAGE.RA
// itself opened.
std::unique_ptr<File> TryLanguage(DoorSession& s, FileSystem& files, uint8_t k,
                                  bool& languages_open) {
  auto file = files.Open("Language.Ra", OpenMode::kRead, Share::kDenyWrite);
  if (!file) file = files.Open(s.SystemPath + "Language.Ra", OpenMode::kRead, Share::kDenyWrite);
  languages_open = file != nullptr;
  if (!file) return nullptr;
  if (k == 0 || file->Size() < static_cast<uint64_t>(k) * kLanguageRecordSize) return nullptr;
  file->Seek(static_cast<uint64_t>(k - 1) * kLanguageRecordSize);
  ReadImage(*file, s.Language.span());
  file.reset();
  WarnOverlongTexts(s.Warnings, "LANGUAGE.RA record " + std::to_string(k), s.Language.span(),
                    {{"the language name", language::Name},
                     {"the .RAL file name", language::RalFile},
                     {"the text-file directory", language::TextFileDirectory}});
  return files.Open(s.Language.Get(language::RalFile), OpenMode::kRead, Share::kDenyWrite);
}

}  // namespace

Language::Language(DoorSession& session, const Platform& platform, BbsLog& log,
                   StartupNotices& notices)
    : session_(session), platform_(platform), log_(log), notices_(notices) {}

Language::~Language() = default;

void Language::SelectLanguage() {
  DoorSession& s = session_;
  RecordView user = s.User();
  if (user.Get(user::LanguageNumber) == 0) user.Set(user::LanguageNumber, uint8_t{1});

  // The .RAL file that shows the language can be used stays open as its prompt file.
  const uint8_t wanted = user.Get(user::LanguageNumber);
  bool languages_open = false;
  std::unique_ptr<File> ral = TryLanguage(s, *platform_.files, wanted, languages_open);
  if (!ral) {
    notices_.Notice("Unable to use requested .RAL file. Trying language 1.");
    if (!s.CheckOnly) platform_.clock->Sleep(1000);
    // Language 1 is tried again only where that can end otherwise: a caller of language 1
    // was just refused it (a second try would read its record, and warn of it, twice), and
    // without a LANGUAGE.RA no language can be used.
    if (wanted != 1 && languages_open) ral = TryLanguage(s, *platform_.files, 1, languages_open);
  }
  if (!ral) {
    notices_.Notice("Unable to use language 1. Trying ENGLISH.RAL");
    user.Set(user::LanguageNumber, uint8_t{0});
    s.Language.Set(language::Name, std::string_view("Default"));
    s.Language.Set(language::RalFile, std::string_view("ENGLISH.RAL"));
    ral = platform_.files->Open("ENGLISH.RAL", OpenMode::kRead, Share::kDenyWrite);
    if (!ral) {
      notices_.Notice(kNoRalWarning);
      if (!s.CheckOnly) platform_.clock->Sleep(1000);
      log_.WriteLogLine(kNoRalWarning);
      return;
    }
  }

  ral_ = std::move(ral);
  uint8_t count[2] = {0, 0};
  ral_->Seek(0);
  ral_->Read(count, 2);
  PromptCount = static_cast<uint16_t>(count[0] | (count[1] << 8));
}

std::string Language::LanguageText(uint16_t n) {
  std::string text;
  AppendLanguageText(n, text);
  return text;
}

void Language::AppendLanguageText(uint16_t n, std::string& out) {
  const size_t from = out.size();
  if (ral_ && n >= 1 && n <= PromptCount) {
    try {
      const PromptSpan span = LocatePrompt(*ral_, n, PromptCount);
      if (span.valid) {
        out.resize(from + span.length);
        // Cut short: the text would run past the end of the file.
        if (ral_->ReadAt(span.start, out.data() + from, span.length) < span.length) {
          out.resize(from);
        }
        while (out.size() > from && (out.back() == '\0' || out.back() == '\xFF')) out.pop_back();
      }
    } catch (const RuntimeFailure&) {
      out.resize(from);
      return;  // a failed read gives the empty text, not the built-in one
    }
  }
  if (out.size() == from) out += BuiltInText(n);
}

Language::DamagedPromptList Language::DamagedPrompts(size_t named) {
  DamagedPromptList damaged;
  if (!ral_) return damaged;
  const auto add = [&damaged, named](uint32_t k) {
    ++damaged.count;
    if (damaged.first.size() < named) damaged.first.push_back(static_cast<uint16_t>(k));
  };
  // The whole index is read in one go, not two position words a prompt.
  const uint64_t size = ral_->Size();
  std::string index(static_cast<size_t>(std::min<uint64_t>(size, 2u * PromptCount + 4u)), '\0');
  try {
    ral_->Seek(0);
    index.resize(ral_->Read(index.data(), index.size()));
  } catch (const RuntimeFailure&) {
    index.clear();
  }
  const auto word = [&index](uint64_t offset) {
    if (offset + 2 > index.size())
      throw RuntimeFailure(RuntimeFailure::kDiskRead, "prompt index cut short");
    return static_cast<uint16_t>(static_cast<uint8_t>(index[offset]) |
                                 (static_cast<uint8_t>(index[offset + 1]) << 8));
  };
  for (uint32_t k = 1; k <= PromptCount; ++k) {
    if (2u * static_cast<uint64_t>(k) + 2u > size) {
      // The file ends before this prompt's index word, and before every later one's: a
      // count of 65535 prompts in a file of a few bytes is counted at once.
      for (uint32_t rest = k; rest <= PromptCount && damaged.first.size() < named; ++rest)
        damaged.first.push_back(static_cast<uint16_t>(rest));
      damaged.count += PromptCount - k + 1;
      break;
    }
    try {
      if (!LocatePrompt(static_cast<uint16_t>(k), PromptCount, size, word).valid) add(k);
    } catch (const RuntimeFailure&) {
      add(k);
    }
  }
  return damaged;
}

std::string Language::RalHostPath() const { return ral_ ? ral_->HostPath() : std::string(); }

void Language::CloseLanguage() {
  ral_.reset();
  PromptCount = 0;
}

std::string Language::FormatDate(std::string_view date, uint8_t format) {
  std::string d(date.substr(0, std::min<size_t>(date.size(), 8)));
  d.resize(8, ' ');
  const uint8_t month = static_cast<uint8_t>(TextToInt(d.substr(0, 2)));
  const uint8_t day = static_cast<uint8_t>(TextToInt(d.substr(3, 2)));
  const uint8_t year = static_cast<uint8_t>(TextToInt(d.substr(6, 2)));
  if (month < 1 || month > 12 || day < 1 || day > 31 || year >= 100) return "Invalid  ";
  if (format == 0) format = session_.User().Get(user::DateFormat);
  if (format < 1 || format > 4) format = 4;
  switch (format) {
    case 1:
      return d.substr(3, 2) + "-" + d.substr(0, 2) + "-" + d.substr(6, 2) + " ";
    case 2:
      return d.substr(0, 2) + "-" + d.substr(3, 2) + "-" + d.substr(6, 2) + " ";
    case 3:
      return d.substr(6, 2) + "-" + d.substr(0, 2) + "-" + d.substr(3, 2) + " ";
    default: {
      // The month name is taken three characters wide, cut or padded, so that a prompt
      // file with longer or missing names still gives a date of 9 characters.
      std::string name = LanguageText(static_cast<uint16_t>(prompt::kFirstMonthName + month));
      name.resize(3, ' ');
      return d.substr(3, 3) + name + d.substr(5, 3);
    }
  }
}

}  // namespace yoxi
