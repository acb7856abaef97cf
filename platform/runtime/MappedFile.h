#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace platform {

// A whole regular file mapped into memory, for reading a file once without copying it into
// the heap. The mapping is private: bytes may be changed in place (decoded, say) without
// reaching the file; the pages a change touches are copied by the system then.
class MappedFile {
  public:
    // Nothing when the path is not a regular file or cannot be opened or mapped. An empty file
    // maps to no bytes.
    static std::optional<MappedFile> open(const std::filesystem::path& path);

    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<std::uint8_t> bytes() const { return {data_, size_}; }

  private:
    MappedFile(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void unmap();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace platform
