#include "mapped_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// One live mapping as the bus-error handler sees it. Entries are never freed, only reused, so
// the handler can walk the list without a lock; `sequence` is odd while an entry is rewritten
// (a seqlock), so the handler never pairs the start of one mapping with the end of another.
struct MappedRegion {
    std::atomic<std::uint32_t> sequence { 0 };
    std::atomic<std::uintptr_t> begin { 0 };
    std::atomic<std::uintptr_t> end { 0 };
    std::atomic<bool> faulted { false };
    std::atomic<bool> taken { false };
    MappedRegion *next = nullptr; // fixed before the entry is published
};

namespace {

std::atomic<MappedRegion *> g_regions { nullptr };
struct sigaction g_previous { };
std::uintptr_t g_pageSize = 4096;

void SetRange(MappedRegion &r, std::uintptr_t begin, std::uintptr_t end)
{
    r.sequence.fetch_add(1, std::memory_order_acq_rel);
    r.begin.store(begin, std::memory_order_relaxed);
    r.end.store(end, std::memory_order_relaxed);
    r.sequence.fetch_add(1, std::memory_order_release);
}

// The range of `r`, read consistently.
void GetRange(const MappedRegion &r, std::uintptr_t &begin, std::uintptr_t &end)
{
    for (;;) {
        const std::uint32_t before = r.sequence.load(std::memory_order_acquire);
        begin = r.begin.load(std::memory_order_relaxed);
        end = r.end.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1) == 0 && r.sequence.load(std::memory_order_relaxed) == before)
            return;
    }
}

void OnBusError(int signal, siginfo_t *info, void *context)
{
    // A page of a mapped file that the file no longer has: only those are ours to answer.
    if (info->si_code == BUS_ADRERR) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        for (MappedRegion *r = g_regions.load(std::memory_order_acquire); r; r = r->next) {
            std::uintptr_t begin = 0;
            std::uintptr_t end = 0;
            GetRange(*r, begin, end);
            if (begin == 0 || address < begin || address >= end)
                continue;
            // Zero pages from the faulting one to the end of the mapping: the read goes on, and
            // so does every later one, without a signal each.
            const std::uintptr_t page = address & ~(g_pageSize - 1);
            void *zeros = ::mmap(
                reinterpret_cast<void *>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros == MAP_FAILED)
                break;
            r->faulted.store(true, std::memory_order_release);
            return;
        }
    }
    // Not a mapping of ours: as if this handler were not there.
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if ((g_previous.sa_flags & SA_SIGINFO) == 0 && g_previous.sa_handler != SIG_DFL
        && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // The default action: the faulting instruction runs again and the signal ends the process.
    struct sigaction fallback { };
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
}

void InstallHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action { };
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

MappedRegion *TakeRegion(std::uintptr_t begin, std::uintptr_t end)
{
    MappedRegion *r = g_regions.load(std::memory_order_acquire);
    for (; r; r = r->next) {
        bool expected = false;
        if (r->taken.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            break;
    }
    if (!r) {
        r = new MappedRegion; // never freed: the handler may be reading the list
        r->taken.store(true, std::memory_order_relaxed);
        r->next = g_regions.load(std::memory_order_relaxed);
        while (!g_regions.compare_exchange_weak(r->next, r, std::memory_order_acq_rel))
            ;
    }
    r->faulted.store(false, std::memory_order_relaxed);
    SetRange(*r, begin, end);
    return r;
}

void ReleaseRegion(MappedRegion &r)
{
    SetRange(r, 0, 0);
    r.taken.store(false, std::memory_order_release);
}

MappedFile::Identity IdentityOf(const struct stat &st)
{
    return { st.st_dev, st.st_ino, st.st_size, static_cast<std::int64_t>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec };
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::Map(int fd)
{
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->m_fd = fd;
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return nullptr; // the descriptor is closed with `file`
    file->m_identity = IdentityOf(st);
    if (st.st_size <= 0)
        return file;
    InstallHandler();
    const auto size = static_cast<std::size_t>(st.st_size);
    void *p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED)
        return nullptr;
    file->m_data = static_cast<const std::byte *>(p);
    file->m_size = size;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t rounded = (size + g_pageSize - 1) & ~(g_pageSize - 1);
    file->m_region = TakeRegion(begin, begin + rounded);
    return file;
}

MappedFile::~MappedFile()
{
    if (m_region)
        ReleaseRegion(*m_region);
    if (m_data)
        ::munmap(const_cast<std::byte *>(m_data), m_size);
    if (m_fd >= 0) {
        const int saved = errno; // Map's caller reads errno after a failure
        ::close(m_fd);
        errno = saved;
    }
}

bool MappedFile::Faulted() const
{
    return m_region && m_region->faulted.load(std::memory_order_acquire);
}

bool MappedFile::Changed() const
{
    if (Faulted())
        return true;
    struct stat st { };
    return ::fstat(m_fd, &st) != 0 || !(IdentityOf(st) == m_identity);
}

bool MappedFile::ChangedOnDisk(const std::string &path) const
{
    if (Changed())
        return true;
    struct stat st { };
    return ::stat(path.c_str(), &st) != 0 || !(IdentityOf(st) == m_identity);
}
