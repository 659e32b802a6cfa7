#pragma once
// A module (shared object) of the tool's, loaded when a command needs what it holds and closed
// with this object (it stays mapped). Modules sit beside the programs in the build and in
// <bin>/../lib/scrib/modules in an installation.

#include <string>

class ToolModule {
public:
    /// Loads `fileName` from ProgramDirectory() or ProgramDirectory()/../lib/scrib/modules. Throws
    /// std::runtime_error with the loader's text.
    explicit ToolModule(const std::string &fileName);
    ~ToolModule();
    ToolModule(const ToolModule &) = delete;
    ToolModule &operator=(const ToolModule &) = delete;

    /// The address of `name` in the module. Throws std::runtime_error when it has none.
    void *Symbol(const char *name) const;

private:
    std::string m_path;
    void *m_handle = nullptr;
};
