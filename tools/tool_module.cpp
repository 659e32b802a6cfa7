#include "tool_module.h"

#include "tool_main.h"

#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

ToolModule::ToolModule(const std::string &fileName)
{
    // Beside the program in the build, in lib/scrib/modules in an installation.
    const std::string dir = ProgramDirectory();
    for (const std::string &path : { dir + "/" + fileName, dir + "/../lib/scrib/modules/" + fileName }) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        m_path = path;
        // Never unmapped, even when closed: the libraries it brings (QtCore, ICU) keep state of
        // their own for the rest of the process.
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!m_handle) {
            const char *error = ::dlerror();
            throw std::runtime_error("cannot load " + (error ? std::string(error) : path));
        }
        return;
    }
    throw std::runtime_error("cannot find " + fileName + " beside " + dir + " or in " + dir + "/../lib/scrib/modules");
}

ToolModule::~ToolModule()
{
    ::dlclose(m_handle);
}

void *ToolModule::Symbol(const char *name) const
{
    void *address = ::dlsym(m_handle, name);
    if (!address)
        throw std::runtime_error(m_path + ": no " + name);
    return address;
}
