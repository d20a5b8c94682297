#pragma once

#include <filesystem>

// The browser keeps files across page loads only in IndexedDB: a folder of
// the page's file system mounted on it (IDBFS) holds its files in memory,
// is filled from IndexedDB once, asynchronously, and copied back to it on
// request. Only the browser build has these.
namespace engine::browser {

enum class StorageState { Loading, Ready, Unavailable };

// Mounts the lasting storage at `folder` and starts filling it; nothing may
// read the folder before StorageState leaves Loading.
void MountLastingFolder(const std::filesystem::path& folder);
// Where the filling is: Unavailable when the browser keeps nothing (files
// then last for this page load only).
StorageState LastingFolderState();
// Starts copying the folder's files to IndexedDB (in the background); one
// asked for while a copy runs follows it, so the last change is kept.
void KeepLastingFolder();

}  // namespace engine::browser
