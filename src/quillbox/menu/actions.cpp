/*
 * Carries out what the menu items do: running a converter, or showing a box of text for a while.
 * RunItem calls an item's action with the screen saved around it, so an action may draw where it
 * likes and need not clean up. Converters go through RunConverter, which gives them a
 * KitStatusLine so that progress and failures appear on row 25 of the session's kit.
 */
#include "quillbox/menu/actions.h"

#include <string>

#include "common/frame.h"
#include "quillbox/converters.h"

namespace quillbox::menu {
namespace {

using textui::Attr;

struct Placed {
  int column;
  int row;
  std::string_view text;
};

// The key-help box: the texts in green, then the keys over them in yellow.
constexpr std::array<Placed, 7> kKeyHelpTexts = {{
    {20, 7, "F1 - Help                 Esc - Exit"},
    {20, 9, "\x1A & \x1B - Move from one item to the next"},
    {40, 10, "(Top Bar)"},
    {20, 12, "\x18 & \x19 - Move from one item to the next"},
    {40, 13, "(Pulldown menus)"},
    {20, 15, "Highlighted Letter - Selected Option"},
    {31, 17, "<Enter> - Highlighted Option"},
}};

// Each key must lie exactly over its copy in kKeyHelpTexts: in the row 9 text that starts at
// column 20, the second arrow is at index 4, hence column 24. Moving a text means moving its keys.
constexpr std::array<Placed, 8> kKeyHelpKeys = {{
    {20, 7, "F1"},
    {46, 7, "ESC"},
    {20, 9, "\x1A"},
    {24, 9, "\x1B"},
    {20, 12, "\x18"},
    {24, 12, "\x19"},
    {20, 15, "H"},
    {31, 17, "<Enter>"},
}};

}  // namespace

// The one place a conversion's failure reaches the screen.
void RunConverter(Session& session, quillbox::Converter convert) {
  // An empty Failure means the conversion went through, and then nothing more is shown.
  KitStatusLine status(session.kit);
  if (const quillbox::Failure failure = convert(session.setup, status)) status.ShowFailure(*failure);
}

// The version macro must be a string literal, as it is joined to its neighbours at compile time.
// The extern declaration in the header is what lets other sources see this const array.
const std::array<std::string_view, 2> kMainNotice = {
    " Sidecar " SIDECAR_SHOWN_VERSION ": utilities beside the InterMail mailer ",
    " Folder.Cfg from the areas of your BBS or mail tosser ",
};

const std::array<std::string_view, 3> kAboutNotice = {
    "Sidecar " SIDECAR_SHOWN_VERSION ", utilities beside InterMail",
    "Rewrites Folder.Cfg from BBS or tosser areas",
    "F1 in any menu tells what its items do",
};

void RunItem(Session& session, const MenuItem& item) {
  // The object needs its name: an unnamed temporary would be destroyed, and the screen put back,
  // before the action ran.
  const textui::SavedScreen saved(session.kit, 1);
  item.action(session);
}

void ShowAbout(Session& session) {
  textui::Kit& kit = session.kit;
  textui::FillBox(kit, 15, 12, 65, 24, ' ', Attr(7, 0));
  textui::FrameBox(kit, 15, 12, 65, 24, textui::Frame::kSingle, Attr(1, 0));
  textui::WriteCentred(kit, 14, "InterMail Message Folder Converter", Attr(14, 0));
  textui::WriteCentred(kit, 16, std::string("Version ") + std::string(common::kVersion), Attr(2, 0));
  textui::WriteCentred(kit, 18, kAboutNotice[0], Attr(1, 0));
  textui::WriteCentred(kit, 20, kAboutNotice[1], Attr(4, 0));
  textui::WriteCentred(kit, 22, kAboutNotice[2], Attr(7, 0));
  // RunItem puts the old screen back as soon as this returns, so without the wait of up to 10
  // seconds the box would vanish at once.
  textui::WaitOrKey(kit, 10000);
}

void ShowKeyHelp(Session& session) {
  textui::Kit& kit = session.kit;
  textui::FillBox(kit, 15, 5, 65, 19, ' ', Attr(7, 0));
  textui::FrameBox(kit, 15, 5, 65, 19, textui::Frame::kSingle, Attr(2, 0));
  for (const Placed& p : kKeyHelpTexts) textui::WriteAt(kit, p.column, p.row, p.text, Attr(2, 0));
  for (const Placed& p : kKeyHelpKeys) textui::WriteAt(kit, p.column, p.row, p.text, Attr(14, 0));
  textui::WaitOrKey(kit, 15000);
}

void UndefinedItem(Session& session) {
  textui::WriteAt(session.kit, 5, 25, "This topic hasn't been defined", Attr(12, 0));
  textui::WaitOrKey(session.kit, 10000);
  // The 30 blanks match the 30 characters of the message, columns 5 to 34, and leave the F1 note
  // at column 70 alone.
  textui::WriteAt(session.kit, 5, 25, std::string(30, ' '), Attr(12, 0));
}

void KitStatusLine::ShowProgress(std::string_view text) {
  // The whole row is cleared first, or the tail of a longer earlier text would stay behind a
  // shorter one.
  textui::ClearRow(kit, 25, Attr(0, 0));
  textui::WriteAt(kit, 5, 25, text, Attr(4, 0));
  // The line must be seen while the conversion runs, before any key wait.
  textui::Present(kit);
}

void KitStatusLine::ShowFailure(std::string_view text) {
  textui::ClearRow(kit, 25, Attr(0, 0));
  textui::WriteAt(kit, 5, 25, text, Attr(12, 0));
  textui::WaitOrKey(kit, 5000);
}

}  // namespace quillbox::menu
