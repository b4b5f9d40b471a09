#pragma once
// Cutting a collection into its chunk files.

#include <string>

// Cuts the collection into chunk files N.txt and N.lif in the scratch folder and sets
// ChunkCount. Throws EInOutError on a failed file operation.
void SplitCollection(const std::string& fileName);
