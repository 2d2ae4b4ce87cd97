/*
 * Puts a layer between SQLite and the system's own file layer that passes calls on and fails
 * chosen ones. The constructor registers a Shim as the default VFS, xOpen then wraps each file in
 * a File that holds the real one, and kMethods routes later calls through the functions here.
 * Reads, writes, truncations and syncs ask the owning FaultyVfs for the current fault on every
 * call, so a change of fault also affects files that are already open. Connections must be closed
 * before the FaultyVfs goes, because their files point back to it.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace fg::test {

namespace {

// One per FaultyVfs. SQLite hands callbacks only the sqlite3_vfs pointer, and pAppData leads from
// there back to this struct.
struct Shim {
    sqlite3_vfs vfs;
    sqlite3_vfs* real;
    FaultyVfs* owner;
};

// Our part of an open file, followed in memory by the real layer's own.
struct File {
    // Has to stay the first member: SQLite holds a sqlite3_file pointer, and self() casts that
    // same address to File.
    sqlite3_file base;
    sqlite3_file* real;
    FaultyVfs* owner;
    bool mainDb;
};

File* self(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

// Injected faults go through here so that failures() counts them. Errors from the real layer are
// returned directly and are not counted.
int fail(File* f, int rc) {
    f->owner->countFailure();
    return rc;
}

int xClose(sqlite3_file* f) {
    // Null methods mean that the real layer has no open file to close.
    int rc = self(f)->real->pMethods ? self(f)->real->pMethods->xClose(self(f)->real) : SQLITE_OK;
    return rc;
}

int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    File* p = self(f);
    // Only the main database is unreadable under this fault. Reads of journals and the write-ahead
    // log still reach the real file.
    if (p->mainDb && p->owner->fault() == FaultyVfs::Fault::ReadError) {
        return fail(p, SQLITE_IOERR_READ);
    }
    return p->real->pMethods->xRead(p->real, buf, amt, off);
}

int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    File* p = self(f);
    // Unlike the read fault, the write faults hit every file opened through this layer, journals
    // and logs included.
    switch (p->owner->fault()) {
        case FaultyVfs::Fault::WriteError:
            return fail(p, SQLITE_IOERR_WRITE);
        case FaultyVfs::Fault::DiskFull: {
            sqlite3_int64 size = 0;
            // In a file of 4096 bytes, 4096 bytes at offset 0 end at 4096 and pass, while the same
            // write at offset 4096 would end at 8192 and fails. If the size cannot be read, the
            // disk counts as full.
            if (p->real->pMethods->xFileSize(p->real, &size) != SQLITE_OK || off + amt > size) {
                return fail(p, SQLITE_FULL);
            }
            break;
        }
        default:
            break;
    }
    return p->real->pMethods->xWrite(p->real, buf, amt, off);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    File* p = self(f);
    // A full disk does not stop a file from being cut, so only WriteError fails here.
    if (p->owner->fault() == FaultyVfs::Fault::WriteError) {
        return fail(p, SQLITE_IOERR_TRUNCATE);
    }
    return p->real->pMethods->xTruncate(p->real, size);
}

int xSync(sqlite3_file* f, int flags) {
    File* p = self(f);
    if (p->owner->fault() == FaultyVfs::Fault::WriteError) {
        return fail(p, SQLITE_IOERR_FSYNC);
    }
    return p->real->pMethods->xSync(p->real, flags);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return self(f)->real->pMethods->xFileSize(self(f)->real, size);
}
int xLock(sqlite3_file* f, int level) {
    return self(f)->real->pMethods->xLock(self(f)->real, level);
}
int xUnlock(sqlite3_file* f, int level) {
    return self(f)->real->pMethods->xUnlock(self(f)->real, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return self(f)->real->pMethods->xCheckReservedLock(self(f)->real, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return self(f)->real->pMethods->xFileControl(self(f)->real, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return self(f)->real->pMethods->xSectorSize(self(f)->real);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return self(f)->real->pMethods->xDeviceCharacteristics(self(f)->real);
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return self(f)->real->pMethods->xShmMap(self(f)->real, region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return self(f)->real->pMethods->xShmLock(self(f)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    self(f)->real->pMethods->xShmBarrier(self(f)->real);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return self(f)->real->pMethods->xShmUnmap(self(f)->real, deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    // No memory-mapped reads: they would slip past the read fault.
    (void)f;
    (void)off;
    (void)amt;
    *out = nullptr;
    // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
    // xRead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    (void)f;
    (void)off;
    (void)p;
    // xFetch never hands out a page, so there is nothing to release.
    return SQLITE_OK;
}

// The first value is the interface version: 3 is the one that includes the fetch pair, after the
// shared memory calls of version 2. The initialisers are positional and must keep SQLite's order.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

Shim* shimOf(sqlite3_vfs* vfs) {
    return static_cast<Shim*>(vfs->pAppData);
}

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    Shim* shim = shimOf(vfs);
    File* p = self(file);
    // Stays null unless the real open succeeds. SQLite calls xClose after a failed open if the
    // methods are set.
    p->base.pMethods = nullptr;
    // The real layer's file object lies directly behind ours in the single block that SQLite
    // allocates, which is why szOsFile is the sum of both sizes.
    p->real = reinterpret_cast<sqlite3_file*>(p + 1);
    p->owner = shim->owner;
    p->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int rc = shim->real->xOpen(shim->real, name, p->real, flags, outFlags);
    if (rc == SQLITE_OK) {
        p->base.pMethods = &kMethods;
    }
    return rc;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return shimOf(vfs)->real->xDelete(shimOf(vfs)->real, name, syncDir);
}
int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return shimOf(vfs)->real->xAccess(shimOf(vfs)->real, name, flags, out);
}
int xFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return shimOf(vfs)->real->xFullPathname(shimOf(vfs)->real, name, n, out);
}
int xRandomness(sqlite3_vfs* vfs, int n, char* out) {
    return shimOf(vfs)->real->xRandomness(shimOf(vfs)->real, n, out);
}
int xSleep(sqlite3_vfs* vfs, int us) {
    return shimOf(vfs)->real->xSleep(shimOf(vfs)->real, us);
}
int xCurrentTime(sqlite3_vfs* vfs, double* out) {
    return shimOf(vfs)->real->xCurrentTime(shimOf(vfs)->real, out);
}
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    return shimOf(vfs)->real->xGetLastError(shimOf(vfs)->real, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return shimOf(vfs)->real->xCurrentTimeInt64(shimOf(vfs)->real, out);
}

}  // namespace

FaultyVfs::FaultyVfs(Fault fault) : fault_(fault) {
    sqlite3_initialize();
    auto* shim = new Shim{};
    // Null asks for the current default, so this must run before the shim is registered or it
    // would find itself.
    shim->real = sqlite3_vfs_find(nullptr);
    shim->owner = this;
    sqlite3_vfs& v = shim->vfs;
    // Version 2 adds xCurrentTimeInt64 and leaves out the system call members of version 3.
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(File)) + shim->real->szOsFile;
    v.mxPathname = shim->real->mxPathname;
    v.zName = "faulty";
    v.pAppData = shim;
    v.xOpen = xOpen;
    v.xDelete = xDelete;
    v.xAccess = xAccess;
    v.xFullPathname = xFullPathname;
    v.xRandomness = xRandomness;
    v.xSleep = xSleep;
    v.xCurrentTime = xCurrentTime;
    v.xGetLastError = xGetLastError;
    v.xCurrentTimeInt64 = xCurrentTimeInt64;
    vfs_ = &shim->vfs;
    // The 1 makes this layer the default, so a plain sqlite3_open uses it.
    sqlite3_vfs_register(vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    Shim* shim = shimOf(vfs_);
    sqlite3_vfs_unregister(vfs_);
    // Registering the real layer again makes it the default once more. The shim is freed last
    // because SQLite must no longer hold its address.
    sqlite3_vfs_register(shim->real, 1);
    delete shim;
}

}  // namespace fg::test
