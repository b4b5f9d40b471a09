#pragma once
// What a collection must be before the Open writes anything: an ordinary file with an end to read
// to, and none of the files the scratch folder holds or will hold.

#include "platform/FileDescriptor.h"

#include <cstdint>
#include <string>

// A folder by its path and its identity, and held open, as it was opened and checked.
struct TFolderIdentity {
    std::string Path;
    TFileIdentity Identity;
    int Descriptor;
};

// The collection as it was checked: open for reading, its identity and its size then. The split
// reads this very descriptor, so that no file put in the name's place after the check is read.
struct TCheckedCollection {
    TFileDescriptor File;
    TFileIdentity Identity;
    std::uint64_t Size = 0;
};

// Opens the collection and checks it. Refuses, with a message naming it, what cannot be opened,
// what is not a regular file (a FIFO, a device, a socket, a folder) and the files of /proc and
// /sys, whose reading need not end at their size or at all; never waits on any of them.
TCheckedCollection CheckCollectionFile(const std::string& collection);

// Refuses a collection that lies in the scratch folder, at any depth and by whatever path it was
// reached, or that is (as a second name of the same file) one of the folder's entries: the split
// would empty it before reading it, or chase its own writing.
void CheckCollectionOutside(const std::string& collection, const TFileIdentity& file, const TFolderIdentity& scratch);
