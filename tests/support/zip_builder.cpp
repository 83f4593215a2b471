/*
 * Builds ZIP archives with libzip for tests, and damages finished ones by editing their bytes on
 * disk. WriteZip hands one source per file or link to libzip, which reads them when zip_close
 * writes the archive, so the buffers and the zero stream belong to libzip by then.
 * CorruptEntryData and PatchUncompressedSize go round libzip: they load the whole file, find the
 * entry through FindHeaders, change bytes in place and write it back. WritePackedProgramFolder
 * joins GameDataEntries and WriteZip into a folder to start from. Failures come back as a text or
 * as false, though some filesystem calls can throw.
 */
#include "support/zip_builder.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>

#include "support/sim_runner.h"

namespace fs = std::filesystem;

namespace {

// State of one zero stream. WriteZip allocates it, and the FREE command in ZerosSource deletes it;
// pos never passes size.
struct Zeros {
  uint64_t size = 0;
  uint64_t pos = 0;
};

// libzip's callback for a file too large to hold in memory: it answers each command from the Zeros
// object behind user.
zip_int64_t ZerosSource(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  Zeros* z = static_cast<Zeros*>(user);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      // Rewinds, so a source that is opened again delivers its full size again.
      z->pos = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // At the end this is 0, which libzip takes as end of file. With size 10 and len 8 the reads
      // return 8, 2 and 0.
      uint64_t n = std::min<uint64_t>(len, z->size - z->pos);
      std::memset(data, 0, n);
      z->pos += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      // The size is known before any byte is read; the valid bit tells libzip to use it.
      st->size = z->size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
      zip_error_t e;
      // Reading zeros cannot fail, so an error state freshly initialised to "no error" is
      // reported.
      zip_error_init(&e);
      zip_int64_t n = zip_error_to_data(&e, data, len);
      zip_error_fini(&e);
      return n;
    }
    case ZIP_SOURCE_FREE:
      delete z;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // The -1 ends the variable argument list. Seeking is not offered, so the data can only be
      // read forwards.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

// Reads n little-endian bytes, at most 4; the bytes 34 12 give 0x1234. The cast to uint8_t stops
// bytes from 0x80 up from being sign-extended. The caller keeps at + n inside b.
uint32_t Le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}

void PutLe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Offsets of the entry's local header and central header, or npos.
void FindHeaders(const std::string& b, const std::string& name, size_t& local, size_t& central) {
  // Scans every byte position instead of walking the directory. The first matching local header is
  // kept, but a later central match replaces an earlier one. The loop bound of 46, the fixed part
  // of a central header, also covers the 30 fixed bytes of a local one.
  local = central = std::string::npos;
  for (size_t i = 0; i + 46 <= b.size(); ++i) {
    uint32_t sig = Le(b, i, 4);
    if (sig == 0x04034b50 && local == std::string::npos) {
      size_t n = Le(b, i + 26, 2);
      if (i + 30 + n <= b.size() && b.compare(i + 30, n, name) == 0 && n == name.size()) local = i;
    } else if (sig == 0x02014b50) {
      size_t n = Le(b, i + 28, 2);
      if (i + 46 + n <= b.size() && b.compare(i + 46, n, name) == 0 && n == name.size()) central = i;
    }
  }
}

}  // namespace

std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries,
                     const std::string& password) {
  int err = 0;
  // Truncation drops what an earlier archive at this path held.
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return "cannot create " + path;
  for (const ZipEntry& e : entries) {
    zip_int64_t idx;
    if (e.kind == ZipEntry::Folder) {
      idx = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* src;
      if (e.zeros > 0) {
        src = zip_source_function(za, ZerosSource, new Zeros{e.zeros, 0});
      } else {
        // The copy comes from malloc because the last argument of zip_source_buffer makes libzip
        // release it with free. At least one byte is asked for, as malloc(0) may return null.
        void* copy = std::malloc(std::max<size_t>(e.data.size(), 1));
        std::memcpy(copy, e.data.data(), e.data.size());
        src = zip_source_buffer(za, copy, e.data.size(), 1);
      }
      idx = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
      // A successful zip_file_add takes over the source; after a failed one it still belongs to
      // the caller.
      if (idx < 0 && src) zip_source_free(src);
    }
    if (idx < 0) {
      // The text lives in the archive object, so it is copied before zip_discard destroys that.
      std::string why = zip_strerror(za);
      zip_discard(za);
      return "cannot add " + e.name + ": " + why;
    }
    auto i = static_cast<zip_uint64_t>(idx);
    // Unix mode sits in the upper 16 bits of the attributes: 0120000 marks a symbolic link, 0777
    // its permissions. The target is the entry's data.
    if (e.kind == ZipEntry::Link) zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    if (e.kind != ZipEntry::Folder) {
      // store wins over the zeros case; zeros are deflated at the fastest level, and other entries
      // keep libzip's default.
      if (e.store)
        zip_set_file_compression(za, i, ZIP_CM_STORE, 0);
      else if (e.zeros > 0)
        zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 1);
      if (e.encrypt && zip_file_set_encryption(za, i, ZIP_EM_AES_256, password.c_str()) != 0) {
        zip_discard(za);
        return "cannot encrypt " + e.name;
      }
    }
  }
  // A failed close leaves the archive open, so it still has to be discarded.
  if (zip_close(za) != 0) {
    std::string why = zip_strerror(za);
    zip_discard(za);
    return "cannot write " + path + ": " + why;
  }
  return "";
}

std::vector<ZipEntry> GameDataEntries(const std::string& gameFolder) {
  std::vector<std::string> names;
  const std::regex sound("\\.(wav|mp3|xm|it)$", std::regex::icase);
  for (const char* sub : {"Data", "Gfx", "Level", "Enm"})
    for (auto& f : fs::recursive_directory_iterator(fs::path(gameFolder) / sub))
      if (f.is_regular_file() && !std::regex_search(f.path().string(), sound))
        names.push_back(fs::relative(f.path(), gameFolder).generic_string());
  // Directory iteration has no fixed order; sorting gives the pack the same entry order each time.
  std::sort(names.begin(), names.end());
  std::vector<ZipEntry> entries;
  for (const std::string& n : names) {
    ZipEntry e;
    e.name = n;
    e.data = ReadFile((fs::path(gameFolder) / n).string());
    e.store = true;
    entries.push_back(e);
  }
  return entries;
}

bool CorruptEntryData(const std::string& path, const std::string& name, size_t offset) {
  std::string b = ReadFile(path);
  size_t local, central;
  FindHeaders(b, name, local, central);
  if (local == std::string::npos) return false;
  // The data follows the 30 fixed bytes, the name and the extra field. A header at 100 with an
  // 8-byte name and 11 extra bytes puts it at 149.
  size_t data = local + 30 + Le(b, local + 26, 2) + Le(b, local + 28, 2);
  if (data + offset >= b.size()) return false;
  // A non-zero mask changes the byte whatever its value, and a second call restores it.
  b[data + offset] = static_cast<char>(b[data + offset] ^ 0x5A);
  WriteFile(path, b);
  return true;
}

bool PatchUncompressedSize(const std::string& path, const std::string& name, uint32_t size) {
  std::string b = ReadFile(path);
  size_t local, central;
  FindHeaders(b, name, local, central);
  if (local == std::string::npos || central == std::string::npos) return false;
  // The size field is at 22 in the local header and at 24 in the central one; the data itself
  // stays as it was.
  PutLe32(b, local + 22, size);
  PutLe32(b, central + 24, size);
  WriteFile(path, b);
  return true;
}

std::string WritePackedProgramFolder(const std::string& prog, const std::vector<ZipEntry>& extra,
                                     const std::string& password) {
  fs::create_directories(prog);
  // Both copies report through ec, and Music is tried only after config.ini succeeded, so the
  // first error is the one returned.
  std::error_code ec;
  fs::copy_file(fs::path(SKORVANE_GAME_DIR) / "config.ini", fs::path(prog) / "config.ini", ec);
  if (!ec)
    fs::copy(fs::path(SKORVANE_GAME_DIR) / "Music", fs::path(prog) / "Music", fs::copy_options::recursive,
             ec);
  if (ec) return ec.message();
  std::vector<ZipEntry> entries = GameDataEntries(SKORVANE_GAME_DIR);
  // An extra entry that repeats a game file's name makes WriteZip fail, since libzip refuses
  // duplicates unless told to overwrite.
  entries.insert(entries.end(), extra.begin(), extra.end());
  return WriteZip((fs::path(prog) / "data.pak").string(), entries, password);
}
