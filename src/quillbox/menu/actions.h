// What the pull-down items do: the converters and the two information
// boxes, each run with the screen saved around it.
#pragma once

#include <array>
#include <string_view>

#include "quillbox/converters.h"
#include "quillbox/menu/session.h"
#include "quillbox/status_line.h"

namespace quillbox::menu {

// Runs the item's action with the whole screen saved in slot 1 around it:
// what the action drew is gone once it returns.
void RunItem(Session& session, const MenuItem& item);

// The items' actions: a converter, whose failure shows on the status
// line, and the two information boxes.
void RunConverter(Session& session, quillbox::Converter convert);
template <quillbox::Converter convert>
void ConverterItem(Session& session) {
  RunConverter(session, convert);
}
void ShowAbout(Session& session);
void ShowKeyHelp(Session& session);
// The action of an item that has none of its own.
void UndefinedItem(Session& session);

// The converters' status line on row 25 of the kit's screen.
struct KitStatusLine final : quillbox::StatusLine {
  explicit KitStatusLine(textui::Kit& k) : kit(k) {}
  void ShowProgress(std::string_view text) override;
  // Row 25 cleared, the text at column 5 in light red on black, then a
  // wait of 5 seconds that a key ends (WaitOrKey(5000)).
  void ShowFailure(std::string_view text);
  textui::Kit& kit;
};

// The notice lines: two under the title of the main screen, three in
// the About box.
extern const std::array<std::string_view, 2> kMainNotice;
extern const std::array<std::string_view, 3> kAboutNotice;

}  // namespace quillbox::menu
