/*
 * Makes the mailer folders first, then passes one SampleTree through the writers in a fixed order;
 * the paths gathered in its written list become the return value.
 */
#include "samplesys/samplesys.h"

#include "samplesys/sample_layout.h"

namespace samplesys {

std::vector<std::filesystem::path> BuildSampleSystem(const std::filesystem::path& folder) {
  SampleTree tree{SampleRoot(folder), {}};
  for (std::string_view dir : kMailerFolders) MakeFolder(tree, dir);
  WriteFdSys(tree);
  WriteFolderCfg(tree);
  WriteTaskFiles(tree);
  WriteRequestFiles(tree);
  WriteLastCallFiles(tree);
  WriteCallerFiles(tree);
  WriteBbsAreas(tree);
  WriteGEchoAreas(tree);
  WriteFMailAreas(tree);
  WriteEnvFile(tree);
  return tree.written;
}

}  // namespace samplesys
