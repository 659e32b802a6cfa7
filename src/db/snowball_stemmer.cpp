#include "snowball_stemmer.h"

#include "text_line.h"
#include "xmsg.h"

#include <libstemmer.h>

struct SnowballStemmer::Impl {
    sb_stemmer *stemmer = nullptr;
    Impl()
        : stemmer(sb_stemmer_new("english", "ISO_8859_1"))
    {
        if (!stemmer)
            throw xmsg("the English stemmer is not available");
    }
    ~Impl() { sb_stemmer_delete(stemmer); }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;
};

SnowballStemmer::SnowballStemmer()
    : m_impl(std::make_unique<Impl>())
{
}

SnowballStemmer::~SnowballStemmer() = default;

std::string SnowballStemmer::Root(std::string_view key)
{
    std::string lower(key);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const sb_symbol *stem = sb_stemmer_stem(
        m_impl->stemmer, reinterpret_cast<const sb_symbol *>(lower.data()), static_cast<int>(lower.size()));
    if (!stem)
        throw xmsg("the stemmer ran out of memory");
    const int length = sb_stemmer_length(m_impl->stemmer);
    std::string root
        = ToUpperAscii(std::string_view(reinterpret_cast<const char *>(stem), static_cast<std::size_t>(length)));
    if (root.empty() || root.find('\0') != std::string::npos)
        return std::string(key);
    return root;
}
