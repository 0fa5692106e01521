// Code page 437, the PC's character set, as Unicode.
//
// The door's texts, the BBS's files and the video memory hold code page 437 bytes. The
// sysop's terminal and a UTF-8 caller show Unicode; this table turns one into the other.
#pragma once

#include <cstdint>
#include <string>

namespace yoxi {

// What the PC's text screen shows for each byte. 128-255 are the code page as IBM
// defined it (the mapping Unicode publishes for code page 437); 1-31 and 127 are the
// glyphs of the PC's character generator, which the screen shows for control bytes
// (Unicode's IBM PC graphics mapping). 0 shows as a blank, as on the PC screen.
constexpr char32_t kCp437ToUnicode[256] = {
    // 0-31: blank and the PC's control-byte glyphs.
    // clang-format off
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 32-126: ASCII.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~',
    // clang-format on
    // 127: the house.
    U'\u2302',
    // 128-175: accented letters, currency, punctuation.
    // clang-format off
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 176-223: shades, box drawing, blocks.
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 224-255: Greek letters and mathematics; 255 is the no-break space.
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
    // clang-format on
};
static_assert(kCp437ToUnicode[126] == U'~' && kCp437ToUnicode[127] == U'\u2302' &&
                  kCp437ToUnicode[255] == U'\u00A0',
              "every byte has its place in the table");

// The UTF-8 bytes of what the screen shows for byte c.
std::string Cp437ToUtf8(uint8_t c);

// Appends the UTF-8 form of code point u to out (an invalid code point as U+FFFD).
void AppendUtf8(char32_t u, std::string& out);

// The code page 437 byte for code point u, or -1 when the code page has none. Code
// points below 128 are their own byte (controls stay controls); the PC glyphs of the
// control bytes (U+263A and so on) and U+2302 give bytes 1-31 and 127.
int UnicodeToCp437(char32_t u);

}  // namespace yoxi
