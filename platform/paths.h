// Inside platform/ only: Shift-JIS byte rules, game paths resolved to files on disk, and the
// whole-file reads and safe replacing writes that the files, INI, picture and sound code share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// ---- Shift-JIS bytes (sjis.cpp) -----------------------------------------------------------------
// A lead byte takes the next byte as its trail; the trail may be '\' (0x5C), '[' or ']'.
bool IsSjisLeadByte(unsigned char byte);
// Bytes of the character starting at `at`: 2 for a lead byte with a trail, else 1 (a lead byte
// cut off by the end of the text stands alone); 0 at or past the end.
size_t SjisCharLength(std::string_view text, size_t at);

// ---- game paths (paths.cpp) ---------------------------------------------------------------------
// The game path with its separators converted but its name left in Shift-JIS bytes: the form
// of files whose names were copied onto the disk without conversion.
std::string RawNativePath(std::string_view sjisPath);
// The file to read for a game path: the UTF-8 name (NativePath) when it exists, else the raw
// name when that exists; for the player's files kept outside the start directory, else the
// start directory's own copy when it has one; else the UTF-8 name.
std::string ResolveGamePath(std::string_view sjisPath);
// The file to write for a game path: as above without the start directory's copy. First, once
// per pair of folders, the start directory's saves are copied into the player's folder where it
// has none of that name (adoptStartSaves), so that writing there hides no older save.
std::string ResolveGameWritePath(std::string_view sjisPath, bool adoptStartSaves = true);
bool IsRegularFile(const std::string& nativePath);

// ---- whole files (files.cpp) --------------------------------------------------------------------
// False when the file cannot be opened, is not a regular file or is larger than maxBytes.
bool ReadWholeFile(const std::string& nativePath, size_t maxBytes, std::string* out);
// At most the first maxBytes of a regular file; *whole tells whether that was all of it.
bool ReadFileStart(const std::string& nativePath, size_t maxBytes, std::string* out, bool* whole);
// Writes a temporary file beside the target, flushes it to the disk and renames it over the
// target, so the target is either the old file or the new one, never half written. Creates a
// missing parent folder (one level).
bool ReplaceFile(const std::string& nativePath, const void* data, size_t size);
// The name of a temporary that ReplaceFile leaves when the process dies before its rename.
bool IsTemporaryFileName(std::string_view name);

// ---- INI files (ini.cpp) ------------------------------------------------------------------------
// A file's keys are read once and kept until the file changes, a frame passes or the kit writes
// a file. Forgetting is always safe; the count of whole reads is for tests.
void ForgetIniFiles();
long IniFileReads();

}  // namespace platform
