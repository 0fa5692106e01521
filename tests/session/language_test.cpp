// The caller's language, prompts from a real .RAL file (damaged ones too) and dates.
#include "door/session/language.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/session/door_fixture.h"

namespace yoxi {
namespace {

using testing::DoorFixture;
namespace fx = fixture;

class LanguageTextTest : public ::testing::Test {
 protected:
  // Opens the prompt file bytes as language 1's .RAL file.
  void Open(const std::string& ral) {
    fx::WriteBytes(f.dir.path(), "TEST.RAL", ral);
    fx::WriteLanguages(f.dir.path(), {{.name = "Test", .ral_file = "TEST.RAL"}});
    f.session().User().Set(user::LanguageNumber, uint8_t{1});
    f->language.SelectLanguage();
    ASSERT_EQ(f.session().StartupMessages, "");
  }
  std::string Text(uint16_t n) { return f->language.LanguageText(n); }
  DoorFixture f;
};

TEST_F(LanguageTextTest, PromptsComeFromTheFileElseFromTheBuiltInTexts) {
  Open(fx::MakeRal(
      {{1, "Ja Nein"}, {2, std::string("\0\xFF", 2)}, {3, "drei\0\0"}, {5, "last one"}}, 5));
  EXPECT_EQ(f->language.PromptCount, 5);
  struct {
    uint16_t n;
    std::string expected;
  } cases[] = {
      {1, "Ja Nein"},
      {2, "N No"},      // only bytes 0 and 255: the built-in text
      {3, "drei"},      // trailing zeros dropped
      {4, ""},          // empty, and no built-in text
      {5, "last one"},  // the last prompt runs to the end of the file
      {0, ""},
      {6, ""},
      {258, "Press (Enter) to continue:"},  // above the prompt count: built in
      {117, "ON "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.n), c.expected) << c.n;
    // Appended, the text leaves what stands before it alone, even bytes 0 and 255 at its
    // end.
    const std::string before("ab\0\xFF", 4);
    std::string appended = before;
    f->language.AppendLanguageText(c.n, appended);
    EXPECT_EQ(appended, before + c.expected) << c.n;
  }
  EXPECT_EQ(f->language.DamagedPrompts(10).count, 0u);
}

TEST_F(LanguageTextTest, ADamagedIndexGivesTheBuiltInTextAndReadsNothingOutside) {
  std::string ral = fx::MakeRal({{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}, {5, "five"}});
  auto put = [&ral](uint16_t k, uint16_t v) {
    ral[fx::RalIndexOffset(k)] = static_cast<char>(v & 0xFF);
    ral[fx::RalIndexOffset(k) + 1] = static_cast<char>(v >> 8);
  };
  put(1, 60000);                                          // far outside the file
  put(3, static_cast<uint16_t>(fx::RalPositionWord(2)));  // prompt 2 now runs backwards
  Open(ral + std::string(300, 'x'));  // and prompt 5 spans more than 255 characters
  struct {
    uint16_t n;
    std::string expected;
  } cases[] = {{1, "Y Yes"}, {2, "N No"}, {4, "four"}, {5, ""}};
  for (const auto& c : cases) EXPECT_EQ(Text(c.n), c.expected) << c.n;
  const Language::DamagedPromptList damaged = f->language.DamagedPrompts(2);
  EXPECT_EQ(damaged.count, 3u);
  EXPECT_EQ(damaged.first, (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(f->language.DamagedPrompts(10).first, (std::vector<uint16_t>{1, 2, 5}));
}

TEST_F(LanguageTextTest, APromptCountBeyondTheIndexIsHarmless) {
  std::string ral = fx::MakeRal({{1, "one"}});
  ral[0] = static_cast<char>(0xFF);  // claims 65535 prompts in a file of a few bytes
  ral[1] = static_cast<char>(0xFF);
  Open(ral);
  EXPECT_EQ(Text(2), "N No");
  EXPECT_EQ(Text(60000), "");
  const Language::DamagedPromptList damaged = f->language.DamagedPrompts(3);
  EXPECT_EQ(damaged.count, 65535u);
  EXPECT_EQ(damaged.first, (std::vector<uint16_t>{1, 2, 3}));
}

TEST(SelectLanguage, FallsBackToLanguageOneThenEnglishThenBuiltIn) {
  struct Case {
    const char* what;
    uint8_t wanted;
    bool english_ral;
    uint8_t number_after;
    std::string messages;
    std::string prompt1;
  } cases[] = {
      {"language 2 exists", 2, false, 2, "", "Deux"},
      {"language 3 on a system of two", 3, false, 3,
       "Unable to use requested .RAL file. Trying language 1.\n", "Un"},
      {"no language at all, ENGLISH.RAL here", 0, true, 0,
       "Unable to use requested .RAL file. Trying language 1.\nUnable to use language 1. Trying "
       "ENGLISH.RAL\n",
       "Yes please"},
      {"nothing at all", 0, false, 0,
       "Unable to use requested .RAL file. Trying language 1.\nUnable to use language 1. Trying "
       "ENGLISH.RAL\n"
       "WARNING: Unable to open any .RAL file. Some text may be suppressed!\n",
       "Y Yes"},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    const bool languages = c.wanted != 0;
    if (languages) {
      const std::string sys = f.dir.MakeDir("sys");
      fx::WriteRal(sys, {{1, "Un"}}, "UN.RAL");
      fx::WriteRal(sys, {{1, "Deux"}}, "DEUX.RAL");
      fx::WriteLanguages(sys, {{.name = "Un", .ral_file = sys + "/UN.RAL"},
                               {.name = "Deux", .ral_file = sys + "/DEUX.RAL"}});
      f.session().SystemPath = sys + "\\";
    }
    if (c.english_ral) fx::WriteRal(f.dir.path(), {{1, "Yes please"}}, "english.ral");
    f.session().Config.Set(config::LogFileName, std::string_view("YOXI.LOG"));
    f.session().User().Set(user::LanguageNumber, c.wanted);
    f->language.SelectLanguage();
    EXPECT_EQ(f.session().StartupMessages, c.messages) << c.what;
    EXPECT_EQ(f.session().User().Get(user::LanguageNumber), c.wanted ? c.wanted : c.number_after)
        << c.what;
    EXPECT_EQ(f->Text(1), c.prompt1) << c.what;
    const bool logged =
        f.dir.Read("YOXI.LOG").find("WARNING: Unable to open any .RAL file.") != std::string::npos;
    EXPECT_EQ(logged, !languages && !c.english_ral) << c.what;
    f->language.CloseLanguage();
    EXPECT_EQ(f->language.PromptCount, 0) << c.what;
    EXPECT_EQ(f->Text(1), "Y Yes") << c.what;
  }
}

// A caller of language 1 whose .RAL file is missing: the door says so once and falls back
// to ENGLISH.RAL, and the damaged record it read is warned of once, not once a try.
TEST(SelectLanguage, LanguageOneRefusedIsTriedOnce) {
  DoorFixture f;
  fx::WriteRal(f.dir.path(), {{1, "Yes please"}}, "ENGLISH.RAL");
  fx::WriteLanguages(f.dir.path(), {{.name = "Un", .ral_file = "GONE.RAL"}});
  std::string bytes = f.dir.Read("LANGUAGE.RA");
  bytes[0] = static_cast<char>(200);  // a name longer than its field
  fx::WriteBytes(f.dir.path(), "LANGUAGE.RA", bytes);
  f.session().User().Set(user::LanguageNumber, uint8_t{1});
  f->language.SelectLanguage();
  EXPECT_EQ(f.session().StartupMessages,
            "Unable to use requested .RAL file. Trying language 1.\nUnable to use language 1. "
            "Trying ENGLISH.RAL\n");
  EXPECT_EQ(f->Text(1), "Yes please");
  size_t warned = 0;
  for (const std::string& w : f.session().Warnings)
    warned += w.find("LANGUAGE.RA record 1") != std::string::npos;
  EXPECT_EQ(warned, 1u);
}

TEST(FormatDate, FourFormatsAndInvalidDates) {
  DoorFixture f;
  struct {
    std::string date;
    uint8_t format;
    uint8_t user_format;
    std::string expected;
  } cases[] = {
      {"12-25-94", 1, 0, "25-12-94 "},
      {"12-25-94", 2, 0, "12-25-94 "},
      {"12-25-94", 3, 0, "94-12-25 "},
      {"12-25-94", 4, 0, "25-Dec-94"},
      {"13-01-94", 1, 0, "Invalid  "},
      {"00-00-00", 4, 0, "Invalid  "},
      {"01-32-94", 2, 0, "Invalid  "},
      {"01-31-99", 0, 0, "31-Jan-99"},
      {"01-31-99", 0, 7, "31-Jan-99"},
      {"01-31-99", 9, 1, "31-Jan-99"},
      {"01-31-99", 0, 2, "01-31-99 "},
      {" 1-31-99", 1, 0, "31- 1-99 "},  // digits copied as stored
      {"01-31-99 and more", 3, 0, "99-01-31 "},
      {"1-3", 1, 0, "Invalid  "},
      {"", 4, 0, "Invalid  "},
  };
  for (const auto& c : cases) {
    f.session().User().Set(user::DateFormat, c.user_format);
    EXPECT_EQ(f->language.FormatDate(c.date, c.format), c.expected)
        << c.date << " " << int(c.format);
  }
}

}  // namespace
}  // namespace yoxi
