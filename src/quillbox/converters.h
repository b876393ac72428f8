// The conversions of the "Bulletin Boards" and "Mail Tossers" menus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "quillbox/status_line.h"

namespace quillbox {

// Where the folder file and the work file lie.
struct FolderSetup {
  std::string folderFile;               // SystemDirectory + "Folder.Cfg"
  std::string workFile = "Quillbox.Dat";
  // How many folders start-up saved in the work file, so that a work file
  // removed or cut short since then is noticed, not silently missed.
  std::uint64_t savedFolders = 0;
};

// At start-up: copies the preserved folders of Folder.Cfg to the work file
// (and removes a work file left by an interrupted run when Folder.Cfg has
// no record).
void SavePreservedFolders(FolderSetup& setup);

// What a conversion that failed leaves for the status line to show; nothing
// when it wrote Folder.Cfg. The menu shows it once, whatever step failed.
using Failure = std::optional<std::string>;

// Each conversion shows its progress line on `status` and returns its
// failure; after one, Folder.Cfg is as it was. The menu items of the same
// names run them.
Failure ConvertRemoteAccess(const FolderSetup& setup, StatusLine& status);
Failure ConvertSuperBbs(const FolderSetup& setup, StatusLine& status);
Failure ConvertQuickBbs(const FolderSetup& setup, StatusLine& status);
Failure ConvertGEcho(const FolderSetup& setup, StatusLine& status);
Failure ConvertFMail(const FolderSetup& setup, StatusLine& status);
using Converter = Failure (*)(const FolderSetup& setup, StatusLine& status);

// At the end of a normal run: deletes the work file when it exists.
void DiscardWorkFile(const FolderSetup& setup);

}  // namespace quillbox
