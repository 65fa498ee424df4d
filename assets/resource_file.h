// Sequential read access to one named file of the show: an embedded resource when the program
// carries one of that name (letter case ignored), else a disk file found under the fixed folder
// prefixes. Made on the stack for one file: Open, Read / Seek, Close. Objects share nothing, so
// each thread may have its own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/resources/resource_table.h"

class ResourceFile {
 public:
  // resources: the table Open looks names up in (the program's own unless a test gives another).
  explicit ResourceFile(const ResourceTable& resources = ProgramResources()) : resources_(resources) {}
  // Closes a disk file still open (the show's users always Close first).
  virtual ~ResourceFile();
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  // Looks name up as a resource, then on disk as "GFX\" + name, "DATA\" + name, name,
  // "MAPS\" + name and "c:\3dsmax2.5\maps\" + name ('\' separates folders; each disk name is
  // tried as given, then without regard to letter case). Reading starts at offset 0.
  // False, changing nothing, when already open or name is null or empty; false when not found.
  bool Open(const char* fileName);
  bool Open(const std::string& fileName) { return Open(fileName.c_str()); }
  // Copies up to count bytes from the position on; returns how many (0 at the end or when closed).
  uint32_t Read(void* destination, uint32_t count);
  // The position becomes offset bytes from the start of the data.
  void Seek(int32_t offset);
  // Ends reading: closes the disk file or lets go of the resource bytes.
  void Close();
  // The name given to the last Open ("" before any).
  const std::string& Name() const { return name; }
  // Bytes from the position to the end (0 when closed).
  uint64_t Remaining() const;

  bool fromResource = false;                         // the open data is an embedded resource
  const EmbeddedResource* resourceHandle = nullptr;  // the resource found by the last Open
  const uint8_t* data = nullptr;                     // its bytes; null when no resource is open
  uint32_t resourceSize = 0;                         // bytes
  FILE* file = nullptr;                              // the open disk file; null when none
  uint32_t position = 0;                             // read offset in the resource, bytes
  std::string name;

 private:
  const ResourceTable& resources_;
};

// Opens the disk file that path names for binary reading: as given ('\' taken as '/'), else by
// matching every folder and the file's name without regard to letter case. Regular files only;
// null when there is none.
FILE* OpenDiskFileIgnoringCase(const std::string& path);
