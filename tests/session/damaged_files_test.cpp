// Nothing a drop file, a configuration file, a prompt file or an environment variable
// holds can crash the door: start-up and shutdown over damaged copies of real files
// either run or stop in order (the sanitizer build catches any read outside a record).
#include <gtest/gtest.h>

#include <random>

#include "door/session/door_startup.h"
#include "platform/failure.h"
#include "tests/session/door_fixture.h"

namespace yoxi {
namespace {

using testing::DoorFixture;
namespace fx = fixture;

// A copy of bytes with about one byte in rate changed at random (length bytes, counts
// and index words among them), and sometimes cut short or made longer.
std::string Damage(std::string bytes, std::mt19937& random, int rate) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (char& b : bytes)
    if (random() % rate == 0) b = static_cast<char>(byte(random));
  switch (random() % 4) {
    case 0:
      bytes.resize(random() % (bytes.size() + 1));
      break;
    case 1:
      bytes += std::string(random() % 300, static_cast<char>(byte(random)));
      break;
    default:
      break;
  }
  return bytes;
}

TEST(DamagedFiles, StartUpAndShutdownNeverCrash) {
  std::mt19937 random(20260101);
  const std::string ral =
      fx::MakeRal({{1, "Y Yes"}, {69, "Chat"}, {258, "Press (Enter) to continue:"}, {395, "Dec"}});
  const std::string dorinfo = fx::CrLfLines(fx::DorInfoLines({}));
  for (int round = 0; round < 100; ++round) {
    DoorFixture f;
    const std::string sys = f.dir.MakeDir("sys");
    const bool use_dorinfo = round % 3 == 0;
    fx::WriteBytes(
        sys, "CONFIG.RA",
        Damage(fx::ImageBytes(fx::MakeConfig({.system_path = sys, .multi_line = round % 2 == 0})),
               random, 400));
    fx::WriteBytes(sys, "MODEM.RA", Damage(fx::ImageBytes(fx::MakeModem({})), random, 50));
    fx::WriteBytes(
        sys, "LANGUAGE.RA",
        Damage(fx::ImageBytes(fx::MakeLanguage({.ral_file = sys + "/ENGLISH.RAL"})), random, 200));
    fx::WriteBytes(sys, "ENGLISH.RAL", Damage(ral, random, 20));
    fx::WriteBytes(
        sys, "USERON.BBS",
        Damage(fx::ImageBytes(fx::MakeUserOn({.name = "John Caller", .line = 2})), random, 20));
    const std::string exitinfo = Damage(fx::ImageBytes(fx::MakeExitInfo({})), random, 100);
    fx::WriteBytes(sys, "EXITINFO.BBS", exitinfo);
    fx::WriteBytes(f.dir.path(), "EXITINFO.BBS", exitinfo);
    fx::WriteBytes(sys, "DORINFO1.DEF", Damage(dorinfo, random, 8));
    f.env.Set("RA", Damage(sys, random, 200));
    if (use_dorinfo) f.env.Set("DORINFO", Damage(sys + "/DORINFO1.DEF", random, 10));
    if (round % 5 == 0) f.env.Set("DORNODE", Damage("7", random, 2));

    try {
      StartDoor(*f);
      for (uint32_t n = 0; n <= 400; n += 7) f->language.LanguageText(static_cast<uint16_t>(n));
      f->language.FormatDate(f.session().User().Get(user::LastDate), 0);
      f->language.DamagedPrompts(10);
    } catch (const DoorExit&) {
    } catch (const RuntimeFailure&) {
    }
    try {
      ShutdownDoor(*f, nullptr);
    } catch (const DoorExit&) {
    } catch (const RuntimeFailure&) {
    }
  }
}

}  // namespace
}  // namespace yoxi
