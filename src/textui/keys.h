// Key codes as the kit reports them: a character is its code page 437
// byte, an extended key is 256 plus the PC keyboard's scan code.
#pragma once

namespace textui {

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;

inline constexpr int kF1 = 256 + 0x3B;
inline constexpr int kHome = 256 + 0x47;
inline constexpr int kUp = 256 + 0x48;
inline constexpr int kPgUp = 256 + 0x49;
inline constexpr int kLeft = 256 + 0x4B;
inline constexpr int kRight = 256 + 0x4D;
inline constexpr int kEnd = 256 + 0x4F;
inline constexpr int kDown = 256 + 0x50;
inline constexpr int kPgDn = 256 + 0x51;

// A letter key upper-cased (a to z only); other keys unchanged.
constexpr int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace textui
