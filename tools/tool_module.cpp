#include "tool_module.h"

#include "tool_main.h"

#include <dlfcn.h>
#include <stdexcept>

ToolModule::ToolModule(const std::string &fileName)
    : m_path(ProgramDirectory() + "/" + fileName)
    , m_handle(::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle) {
        const char *error = ::dlerror();
        throw std::runtime_error("cannot load " + (error ? std::string(error) : m_path));
    }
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
