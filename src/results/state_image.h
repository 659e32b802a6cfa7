#pragma once
// The state image of a results row: whether the result's disc can be read (in a drive, or only
// marked present) and whether the row is the current one, and which of the four strip sizes a
// row of a given height uses.

/// State-image indexes: the n-th image of a strip.
namespace StateImage {
inline constexpr int kInDrive = 1; ///< a disc
inline constexpr int kPresent = 2; ///< a faded disc
inline constexpr int kInDriveCurrent = 3; ///< a disc with a tick
inline constexpr int kPresentCurrent = 4; ///< a faded disc with a tick
inline constexpr int kCurrent = 5; ///< a tick alone
inline constexpr int kNone = 6; ///< empty
inline constexpr int kCount = 6;
} // namespace StateImage

/// `inDrive`: the result's disc label is one of the inserted labels; `present`: the disc is
/// marked present (and the publication has a label for the year).
constexpr int StateImageIndex(bool inDrive, bool present, bool current)
{
    if (inDrive)
        return current ? StateImage::kInDriveCurrent : StateImage::kInDrive;
    if (present)
        return current ? StateImage::kPresentCurrent : StateImage::kPresent;
    return current ? StateImage::kCurrent : StateImage::kNone;
}

/// The square size of the strip a row of `rowHeight` pixels uses: 10, then 13, 16 and 20
/// whenever the row is at least that high.
constexpr int StateStripSize(int rowHeight)
{
    int size = 10;
    for (int s : { 13, 16, 20 })
        if (rowHeight >= s)
            size = s;
    return size;
}
