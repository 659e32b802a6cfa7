/*
 * Opens the stemmer library at run time, resolves four of its functions by name and keeps one
 * English stemmer for the object's life. Root folds the key to lower case, has it stemmed and
 * returns the result in upper case. A missing library or function ends the constructor with an
 * exception, so Root does not test for them again.
 */
#include "snowball_stemmer.h"

#include "text_line.h"
#include "xmsg.h"

#include <dlfcn.h>
#include <libstemmer.h>

// The stemmer library, loaded on first use: only the writers need it, and a program that is
// linked to it pays for its relocations at every start.
struct SnowballStemmer::Impl {
    void *library = nullptr;
    decltype(&sb_stemmer_stem) stem = nullptr;
    decltype(&sb_stemmer_length) length = nullptr;
    decltype(&sb_stemmer_delete) destroy = nullptr;
    sb_stemmer *stemmer = nullptr;
    Impl()
        : library(dlopen(SCRIB_STEMMER_LIBRARY, RTLD_NOW | RTLD_LOCAL))
    {
        if (!library)
            throw xmsg(std::string("the English stemmer is not available: ") + SCRIB_STEMMER_LIBRARY
                + " cannot be loaded (Debian package libstemmer0d)");
        const auto create = Symbol<decltype(&sb_stemmer_new)>("sb_stemmer_new");
        stem = Symbol<decltype(&sb_stemmer_stem)>("sb_stemmer_stem");
        length = Symbol<decltype(&sb_stemmer_length)>("sb_stemmer_length");
        destroy = Symbol<decltype(&sb_stemmer_delete)>("sb_stemmer_delete");
        if (create && stem && length && destroy)
            stemmer = create("english", "ISO_8859_1");
        // The pointer stays null both when a function is missing and when create fails. The
        // library is closed by hand because the destructor does not run for a constructor that
        // throws.
        if (!stemmer) {
            dlclose(library);
            throw xmsg("the English stemmer is not available");
        }
    }
    ~Impl()
    {
        // The stemmer goes first, as its delete function lives in the library closed next.
        destroy(stemmer);
        dlclose(library);
    }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    template <class F> F Symbol(const char *name) const { return reinterpret_cast<F>(dlsym(library, name)); }
};

SnowballStemmer::SnowballStemmer()
    : m_impl(std::make_unique<Impl>())
{
}

SnowballStemmer::~SnowballStemmer() = default;

std::string SnowballStemmer::Root(std::string_view key)
{
    // The English algorithm works on lower-case letters, while keys come in upper case.
    std::string lower(key);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const sb_symbol *stem = m_impl->stem(
        m_impl->stemmer, reinterpret_cast<const sb_symbol *>(lower.data()), static_cast<int>(lower.size()));
    if (!stem)
        throw xmsg("the stemmer ran out of memory");
    const int length = m_impl->length(m_impl->stemmer);
    // Copied at once: the stem lies in the stemmer's own buffer, which the next call reuses.
    std::string root
        = ToUpperAscii(std::string_view(reinterpret_cast<const char *>(stem), static_cast<std::size_t>(length)));
    // BuildW2RFile refuses such a root, so the key stands in for it.
    if (root.empty() || root.find('\0') != std::string::npos)
        return std::string(key);
    return root;
}
