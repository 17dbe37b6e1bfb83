/*
 * Puts a SQLite file system layer in front of the default one and lets a living FailingDisk make
 * it refuse work. The constructor records itself in `disk` and the default layer in `real`, then
 * registers `shim`, so both pointers are set before SQLite can call in. Open gives each file a
 * block with our part first and the real file's part behind it, and the file methods reach the
 * real part through Real. Write and ShmMap ask `disk` for a failure code before they forward; the
 * other methods forward straight away.
 */
#include "tests/support/FailingDisk.hpp"

#include <sqlite3.h>

#include <cassert>

namespace {

// SQLite's callbacks carry no pointer to the FailingDisk, so they find it here. Write and ShmMap
// use it without a null check.
FailingDisk* disk = nullptr;
sqlite3_vfs* real = nullptr;

// Our part of an open file; the real file system's part follows it in the same block.
struct File {
  // Must stay the first member: SQLite hands back a pointer to it, and Real casts that pointer to
  // File.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
const sqlite3_io_methods& RealIo(sqlite3_file* file) { return *Real(file)->pMethods; }

int Close(sqlite3_file* f) { return RealIo(f).xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return RealIo(f).xRead(Real(f), out, n, at); }
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  // Zero is SQLITE_OK, so a nonzero code means failing. Returning before the forward leaves the
  // real file unchanged.
  if (disk->failure()) return disk->failure();
  return RealIo(f).xWrite(Real(f), in, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return RealIo(f).xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return RealIo(f).xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealIo(f).xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return RealIo(f).xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealIo(f).xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealIo(f).xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return RealIo(f).xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return RealIo(f).xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealIo(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // A nonzero `extend` asks for the region to be created if it is missing. Without it the mapping
  // is still forwarded, so existing regions stay reachable during a failure.
  if (extend && disk->failure()) return SQLITE_IOERR_SHMSIZE;
  return RealIo(f).xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return RealIo(f).xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { RealIo(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return RealIo(f).xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return RealIo(f).xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return RealIo(f).xUnfetch(Real(f), at, p); }

// Version 3 tells SQLite that the shared-memory and Fetch entries are present. The entries are
// matched by position, so their order must follow the struct.
const sqlite3_io_methods io = {3,        Close,        Read,      Write,       Truncate,
                               Sync,     FileSize,     Lock,      Unlock,      CheckReservedLock,
                               FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                               ShmBarrier, ShmUnmap,   Fetch,     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // The address just past our part; the size registered in the constructor reserves real->szOsFile
  // bytes there.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // Cleared first, so that a non-null value after a failed xOpen can only mean that the real layer
  // wants its xClose called.
  file->real->pMethods = nullptr;
  int rc = real->xOpen(real, name, file->real, flags, outFlags);
  if (rc != SQLITE_OK && file->real->pMethods) file->real->pMethods->xClose(file->real);
  // SQLite calls xClose whenever this is non-null, even after a failed open. Null keeps it from
  // closing the real file a second time.
  file->base.pMethods = rc == SQLITE_OK ? &io : nullptr;
  return rc;
}

// The rest is the real file system's, called as itself.
int Delete(sqlite3_vfs*, const char* name, int sync) { return real->xDelete(real, name, sync); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return real->xFullPathname(real, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int Sleep(sqlite3_vfs*, int micros) { return real->xSleep(real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int LastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

sqlite3_vfs shim;

}  // namespace

FailingDisk::FailingDisk() {
  assert(!disk && "one failing disk at a time");
  disk = this;
  // Looked up before the shim is registered: afterwards the default would be the shim itself, and
  // each forward would call itself without end.
  real = sqlite3_vfs_find(nullptr);
  // Version 2 is the one that adds CurrentTimeInt64. The four nulls in a row are the entries for
  // loading dynamic libraries, which the shim does not offer.
  shim = {2, static_cast<int>(sizeof(File)) + real->szOsFile, real->mxPathname, nullptr, "failing-disk",
          nullptr, Open, Delete, Access, FullPathname, nullptr, nullptr, nullptr, nullptr, Randomness,
          Sleep, CurrentTime, LastError, CurrentTimeInt64};
  // The 1 makes the shim the default, so connections that name no file system go through it.
  sqlite3_vfs_register(&shim, 1);
}

FailingDisk::~FailingDisk() {
  sqlite3_vfs_unregister(&shim);
  disk = nullptr;
}
