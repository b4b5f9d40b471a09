#pragma once
// What a collection must be before the Open writes anything: an ordinary file, and none of the
// files the scratch folder holds or will hold.

#include <string>

#include <sys/types.h>

struct TFileIdentity {
    dev_t Device;
    ino_t Inode;
};

// A folder by its path and its identity, as it was opened and checked.
struct TFolderIdentity {
    std::string Path;
    dev_t Device;
    ino_t Inode;
};

// The collection's identity. Refuses, with a message naming it, what cannot be opened and what is
// not a regular file (a FIFO, a device, a socket, a folder), without ever waiting on it.
TFileIdentity CheckCollectionFile(const std::string& collection);

// Refuses a collection that lies in the scratch folder, at any depth and by whatever path it was
// reached, or that is (as a second name of the same file) one of the folder's entries: the split
// would empty it before reading it, or chase its own writing.
void CheckCollectionOutside(const std::string& collection, const TFileIdentity& file, const TFolderIdentity& scratch);
