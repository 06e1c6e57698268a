#include "reports/pdfcompression.h"

#include <zlib.h>

namespace vt::reports {

namespace {
thread_local bool tFast = false;
}

FastPdfCompression::FastPdfCompression() : before_(tFast) { tFast = true; }
FastPdfCompression::~FastPdfCompression() { tFast = before_; }

namespace {
int levelFor(int asked) { return tFast && asked == Z_DEFAULT_COMPRESSION ? kFastPdfLevel : asked; }
}  // namespace

}  // namespace vt::reports

// Qt's PDF writer starts each page's stream here (it asks for the default level). The program's
// own definition stands before zlib's for every caller in the process, so it forwards everything
// exactly as zlib's own deflateInit does and changes only the default level, on a thread inside a
// FastPdfCompression.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int streamSize) {
    return deflateInit2_(strm, vt::reports::levelFor(level), Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, streamSize);
}
