#pragma once

#include <memory>
#include <mutex>

typedef struct FT_LibraryRec_* FT_Library;

namespace gfx {

// The one FreeType instance of the process. FreeType objects are not safe to share between
// threads, so every use of a face, a size or the library happens under `mutex()`. Faces keep
// the library alive through a shared pointer, so it is torn down after the last face.
class FreeTypeLibrary {
public:
    static std::shared_ptr<FreeTypeLibrary> instance();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    // Null when FreeType could not start; every font operation then finds nothing.
    FT_Library handle() const { return library_; }
    std::recursive_mutex& mutex() { return mutex_; }

private:
    FreeTypeLibrary();
    FT_Library library_ = nullptr;
    std::recursive_mutex mutex_;
};

}  // namespace gfx
