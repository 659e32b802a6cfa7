#pragma once
// Result-list notifications: every view that follows the current result set, the current result
// or the usable discs is a SearchListNotify listener and hears one program-wide broadcast.
//
// Listeners are kept newest first. A broadcast made while one is being delivered waits in a
// queue of at most kMaxPendingCodes codes (the one being delivered counts) and is delivered
// after the current code has reached every listener; further broadcasts are dropped. A listener
// destroyed while a delivery runs is unlinked at once and is not called again; objects that
// must not be destroyed mid-delivery are handed to ReleaseAfterDelivery.

#include <functional>

namespace NotifyCode {
inline constexpr int kNewResultSet = 1; ///< a new result set has been made current
inline constexpr int kCurrentChanged = 2; ///< the current result changed
inline constexpr int kVolumeChanged = 8; ///< a volume arrived in or left a CD-ROM drive
inline constexpr int kBrowseRequest = 16; ///< an issue was chosen in the browse tree
inline constexpr int kDiscsPresentChanged = 32; ///< the set of discs marked present changed
inline constexpr int kOrderChanged = 64; ///< the order changed; only with 2, as 66
inline constexpr int kSorted = kCurrentChanged | kOrderChanged;
inline constexpr int kOpenCurrent = 128; ///< open the pages of the current result
} // namespace NotifyCode

class SearchListNotify {
public:
    /// Registers the listener at the head of the list.
    SearchListNotify();
    /// Removes it from the list; the other listeners stay registered.
    virtual ~SearchListNotify();
    SearchListNotify(const SearchListNotify &) = delete;
    SearchListNotify &operator=(const SearchListNotify &) = delete;

    virtual void Notify(int code) = 0;

private:
    friend class SearchListNotifyList;
    SearchListNotify *m_back = nullptr;
    SearchListNotify *m_forward = nullptr;
};

/// A listener that hands every code to a function: for an owner that follows a few codes
/// without being a listener itself.
class SearchListCall : public SearchListNotify {
public:
    explicit SearchListCall(std::function<void(int code)> call)
        : m_call(std::move(call))
    {
    }
    void Notify(int code) override { m_call(code); }

private:
    std::function<void(int code)> m_call;
};

/// Broadcasts `code` to every listener, newest first. Callable from inside Notify.
void NotifySearchList(int code);

inline constexpr int kMaxPendingCodes = 20;

/// Codes queued now, the one being delivered included (0 when idle).
int PendingNotifyCount();
/// True while a broadcast is being delivered.
bool IsDeliveringNotify();
/// Runs `release` when the delivery under way has ended, or at once when none is.
void ReleaseAfterDelivery(std::function<void()> release);
/// The registered listeners, newest first (for tests and plug-in hosts).
int SearchListNotifyCount();
