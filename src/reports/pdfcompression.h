#pragma once
// How hard the PDF writer packs its pages. Qt's writer deflates each page's text at zlib's default
// level and offers no other; for pages of text, level 3 packs them a quarter larger in a third of
// the time (at 10x a fifth of all Turn Results' time went to packing). Any PDF reader reads either.
namespace vt::reports {

inline constexpr int kFastPdfLevel = 3;

// While one lives, the pages the PDF writer packs on this thread are packed at kFastPdfLevel;
// other threads and other users of zlib keep the level they ask for.
class FastPdfCompression {
public:
    FastPdfCompression();
    ~FastPdfCompression();
    FastPdfCompression(const FastPdfCompression&) = delete;
    FastPdfCompression& operator=(const FastPdfCompression&) = delete;

private:
    bool before_;
};

}  // namespace vt::reports
