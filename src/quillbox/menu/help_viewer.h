// Context help: one page of ten lines from the help file, in a box until
// a key is pressed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "quillbox/menu/session.h"

namespace quillbox::menu {

inline constexpr std::size_t kHelpLineSize = 41;  // a length byte and 40 characters
inline constexpr std::size_t kHelpLines = 10;
inline constexpr std::size_t kHelpPageSize = kHelpLineSize * kHelpLines;  // 410

using HelpPage = std::array<std::string, kHelpLines>;

// ProgramDir and ProgramName from the program's full path, and the folder
// of the installed help file under the install prefix.
HelpLocation HelpLocationOf(std::string_view programPath);

// The ten lines of one 410-byte page; a length byte over 40 is cut at 40.
HelpPage DecodeHelpPage(std::span<const std::uint8_t> page);
HelpPage NotFoundPage(std::string_view programName);
HelpPage NotAvailablePage();

// The page of the help file, or the not-found or not-available page.
HelpPage LoadHelpPage(const HelpLocation& where, int page);

// The help page of a topic as the current menu's row gives it: 0 for the
// current top menu, p for item p of its pull-down; -1 (no page) for a topic
// the pull-down does not have.
int HelpPageOfTopic(const MenuBar& bar, int topic);

void ShowHelpTopic(Session& session, int topic);

}  // namespace quillbox::menu
