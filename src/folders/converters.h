// The conversions of the "Bulletin Boards" and "Mail Tossers" menus.
#pragma once

#include <cstdint>
#include <string>

#include "folders/status_line.h"

namespace folders {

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

void ConvertRemoteAccess(const FolderSetup& setup, StatusLine& status);  // menu code 1
void ConvertSuperBbs(const FolderSetup& setup, StatusLine& status);      // menu code 2
void ConvertQuickBbs(const FolderSetup& setup, StatusLine& status);      // menu code 3
void ConvertGEcho(const FolderSetup& setup, StatusLine& status);         // menu code 4
void ConvertFMail(const FolderSetup& setup, StatusLine& status);         // menu code 5

// At the end of a normal run: deletes the work file when it exists.
void DiscardWorkFile(const FolderSetup& setup);

}  // namespace folders
