// The checksum the BBS keeps in place of the caller's password: the CRC-32 of the
// upper-cased password, without the final inversion.
#pragma once

#include <cstdint>
#include <string_view>

namespace yoxi {

// The reflected CRC-32 (polynomial EDB88320h, start value FFFFFFFFh, no final
// inversion) of the password upper-cased as UpperText does it (national letters
// included), so that a password matches whatever case the caller types it in.
uint32_t PasswordChecksum(std::string_view password);

}  // namespace yoxi
