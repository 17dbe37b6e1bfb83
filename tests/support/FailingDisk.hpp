#pragma once
// A disk that refuses writes on demand, under SQLite: while it fails, every write of a file
// returns the given code (SQLITE_FULL for a full disk, SQLITE_IOERR_WRITE for a failing one) and
// a shared-memory file cannot grow (SQLITE_IOERR_SHMSIZE), as on a real file system; reads go
// on. It is SQLite's default file system while the object lives and hands the rest to the real
// one. One at a time; close the connections opened through it first.

class FailingDisk {
 public:
  FailingDisk();
  ~FailingDisk();
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  void Fail(int code) { failure_ = code; }
  void Recover() { failure_ = 0; }
  int failure() const { return failure_; }

 private:
  int failure_ = 0;
};
