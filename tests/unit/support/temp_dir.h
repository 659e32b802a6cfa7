#pragma once
// A temporary directory removed with everything in it when the object goes.

#include <string>
#include <string_view>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return m_path; }
    /// Path + "/" + name.
    std::string File(std::string_view name) const;
    /// Writes `bytes` to Path()/name and returns the full path.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};
