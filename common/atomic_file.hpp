#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "common/platform.hpp"

namespace zensomat {

// Replaces a file in one step, like QSaveFile: everything is written to a unique
// temporary file in the target's folder, and only commit() puts it in the target's
// place, after every write was checked and the data synced to disk. Without a commit
// (a failure, an exception) the temporary file is removed and the target keeps its old
// content. Failures throw Error.
//
// The replacement keeps the target's mode bits, owner and group where the system allows,
// so that a file the teacher made private (or shared with a group) stays so; a target
// that is new gets `access`. Like any replacement by renaming, it splits a hard link: the
// other names keep the old content.
//
// The temporary file is named ".<target name>.tmp-<12 hex digits>". A writer that is
// killed leaves its temporary file behind; the next AtomicFile of the same target
// removes such leftovers, but never one that a running writer still claims.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target,
                        NewFileAccess access = NewFileAccess::Usual);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    FileClaim claim_;
};

// The whole file in one go.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           NewFileAccess access = NewFileAccess::Usual);

}  // namespace zensomat
