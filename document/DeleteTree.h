#pragma once
// The recursive folder delete that empties the scratch folder.

#include <string>

// Deletes every entry of the folder at `path`, emptying and removing subfolders at any depth,
// and removes the folder itself when RemoveFolder is set. Symbolic links are removed, never
// followed, also one at `path` itself; a folder on another mount (another file system, or a
// second mount of one) is passed over and stays. The result reports the last entry handled;
// False when no real folder exists at path.
bool DeleteTree(const std::string& path, bool ResetAttributes, bool StopOnFailure,
                bool RemoveFolder);
